#pragma once

#include <cstdint>
#include <string_view>

namespace quenta::LeadingInteger {

// The decimal integer at the start of `text`: leading white space and one sign are allowed,
// reading stops at the first character that is not a digit, no digits give 0, and a value beyond
// the 64-bit range gives the nearest 64-bit limit.
int64_t parse(std::string_view text);

}  // namespace quenta::LeadingInteger
