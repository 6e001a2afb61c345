/*
 * Decodes by the lead byte, which sets the sequence's length and smallest valid value.
 */
#include "Platform/UIKit/UTF8Decoder.h"

namespace quenta {

// Call only while atEnd() is false, as the lead byte is read unchecked.
char32_t UTF8Decoder::next() {
    const auto lead = static_cast<unsigned char>(text_[position_]);
    ++position_;
    if (lead < 0x80) return lead;
    int extra;
    char32_t value;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    if (position_ + extra > text_.size()) return kReplacement;
    for (int i = 0; i < extra; ++i) {
        const auto byte = static_cast<unsigned char>(text_[position_ + i]);
        if ((byte & 0xC0) != 0x80) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
    // Continuation bytes are skipped only on success; after a failure just the lead byte is
    // consumed, so the next call starts right behind it.
    position_ += extra;
    return value;
}

std::vector<size_t> UTF8Decoder::characterOffsets(std::string_view text) {
    std::vector<size_t> offsets;
    UTF8Decoder decoder(text);
    while (!decoder.atEnd()) {
        offsets.push_back(decoder.position());
        decoder.next();
    }
    offsets.push_back(text.size());
    return offsets;
}

}  // namespace quenta
