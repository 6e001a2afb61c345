#pragma once

#include <cstdint>
#include <string_view>

#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace quenta {

// UTF-8 text as a string of the Unicode library (for its collation and date formatting).
inline icu::UnicodeString icuString(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace quenta
