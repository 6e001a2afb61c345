#pragma once

#include <string_view>

namespace quenta {

namespace MobileNumber {

// Whether the text is a mobile number as the sign-in takes one: ASCII digits, at least one, after
// an optional leading "+". Only such a number names a user's folder of stores, so nothing else
// (a space, full-width digits, "-1", a path) makes a folder.
bool isValid(std::string_view text);

}  // namespace MobileNumber

}  // namespace quenta
