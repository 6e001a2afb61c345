#pragma once

#include <string>
#include <string_view>

namespace quenta::URLQuery {

// Percent-escapes every UTF-8 byte of the text but letters, digits and the characters of `kept`.
std::string percentEscape(std::string_view text, std::string_view kept);

// A value made safe to stand in a URL's query: all but letters, digits and -_.~ is escaped, so a
// value cannot end its parameter or add others ("&", "=", "#", spaces).
inline std::string escapeValue(std::string_view value) { return percentEscape(value, "-_.~"); }

}  // namespace quenta::URLQuery
