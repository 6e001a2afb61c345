/*
 * Counts the text a reply stores and the text it merely costs to read, and words the reason when
 * either passes its limit.
 */
#include "Core/Business/CatchUpTextBounds.h"

#include "Platform/Foundation/StderrReport.h"

namespace quenta {

CatchUpTextBounds::CatchUpTextBounds(const PacketLimits& limits)
    : maxKept_(limits.maxSpooledKeptText), maxUnkept_(limits.maxSpooledUnkeptText) {}

uint64_t CatchUpTextBounds::storedSize(const HVModelMessage& message) {
    uint64_t size = 0;
    for (const Text* text : {&message.address, &message.msgText, &message.attachResID, &message.attachmentName,
                             &message.mimeType}) {
        // An absent string adds nothing; sizes are bytes, not characters.
        if (*text) size += (*text)->size();
    }
    return size;
}

bool CatchUpTextBounds::stored(uint64_t size) {
    kept_ += size;
    // Reaching the bound exactly is still within it.
    if (kept_ <= maxKept_) return true;
    passed_ = "its reply passed " + StderrReport::grouped(maxKept_) +
              " bytes of text kept (the bound of the text a synchronisation's reply stores)";
    return false;
}

bool CatchUpTextBounds::readPastBound(uint64_t textRead) {
    const uint64_t counted = kept_ + waiting_;
    // The first test keeps the unsigned subtraction from wrapping round. With 40 bytes kept, 10
    // waiting and a limit of 100, 150 bytes read are within the bound and 151 are past it.
    if (textRead <= counted || textRead - counted <= maxUnkept_) return false;
    passed_ = "its reply passed " + StderrReport::grouped(maxUnkept_) +
              " bytes of text read but not kept (the bound of the text a synchronisation's reply may cost "
              "beyond what it stores)";
    return true;
}

}  // namespace quenta
