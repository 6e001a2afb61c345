#include "Platform/AddressBook/CharsetText.h"

#include <iconv.h>

#include <cerrno>

namespace quenta::CharsetText {

std::optional<std::string> toUtf8(std::string_view bytes, std::string_view charset) {
    const iconv_t converter = iconv_open("UTF-8", std::string(charset).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string result;
    // Four UTF-8 bytes at most for each byte read (every charset here spends at least one byte on
    // a character); the loop grows the room should one not.
    result.resize(bytes.size() * 4 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* out = result.data();
    size_t outLeft = result.size();
    bool readable = true;
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) continue;
        if (errno != E2BIG) {
            readable = false;  // a byte that is no text of the charset, or a cut-off character
            break;
        }
        const size_t written = result.size() - outLeft;
        result.resize(result.size() * 2);
        out = result.data() + written;
        outLeft = result.size() - written;
    }
    iconv_close(converter);
    if (!readable) return std::nullopt;
    result.resize(result.size() - outLeft);
    return result;
}

}  // namespace quenta::CharsetText
