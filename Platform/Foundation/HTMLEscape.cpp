/*
 * Copies the text byte by byte and swaps five markup characters for entities; the bytes of a
 * multi-byte UTF-8 character match no case and pass unchanged.
 */
#include "Platform/Foundation/HTMLEscape.h"

namespace quenta::HTMLEscape {

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace quenta::HTMLEscape
