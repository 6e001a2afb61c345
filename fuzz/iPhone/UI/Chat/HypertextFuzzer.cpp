// Any text as a message text: parsing into faces, links and places must not crash, and the items
// must cover the whole text in order (a place covers its whole token); laying them out at a width
// taken from the first byte must not crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "iPhone/UI/Shared/HVHypertext.h"
#include "iPhone/UI/Shared/HypertextTokens.h"

namespace {

// The characters of the text an item stands for.
std::string coveredText(const quenta::HVHypertextItem& item) {
    if (item.type != quenta::HVHypertextItem::kPlace) return item.text;
    const std::string label = item.baseURL && item.baseURL->empty() ? "" : item.text;
    return "{" + label + "|" + item.url.value_or("") + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const double width = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t covered = 0;
    for (const auto& item : quenta::HypertextTokens::split(text)) {
        const std::string piece = coveredText(item);
        if (piece.empty() || text.compare(covered, piece.size(), piece) != 0) std::abort();
        covered += piece.size();
    }
    if (covered != text.size()) std::abort();
    quenta::HVHypertext hypertext(text);
    hypertext.wrapHypertextWithWidth(width);
    return 0;
}
