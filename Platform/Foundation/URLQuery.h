#pragma once

#include <string>
#include <string_view>

namespace quenta::URLQuery {

// A value made safe to stand in a URL's query: every UTF-8 byte but letters, digits and -_.~ is
// percent-escaped, so a value cannot end its parameter or add others ("&", "=", "#", spaces).
std::string escapeValue(std::string_view value);

}  // namespace quenta::URLQuery
