#pragma once

#include <string>
#include <string_view>

namespace quenta {

// Percent escapes of URL texts, over their UTF-8 bytes.
namespace PercentEscapes {

// Escapes every byte but letters, digits and -_.~:/?= : the characters never allowed in a URL
// (space, non-ASCII, "<>\"{}|\\^`") and also the reserved !*'();@&+$,%#[] , so a Base64 "+" is
// escaped while "/" and "=" stay.
std::string escapeURL(std::string_view text);

// A value made safe to stand in a URL's query: all but letters, digits and -_.~ is escaped, so a
// value cannot end its parameter or add others ("&", "=", "#", spaces).
std::string escapeQueryValue(std::string_view value);

// Replaces each "%" followed by two hexadecimal digits with that byte; anything else stays.
std::string replacePercentEscapes(std::string_view text);

}  // namespace PercentEscapes

}  // namespace quenta
