/*
 * Accepts ASCII digits after at most one leading plus, whatever their count.
 */
#include "Core/Utils/MobileNumber.h"

#include <algorithm>

namespace quenta::MobileNumber {

bool isValid(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    // all_of() is true for an empty range, so "" and "+" need the separate test.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace quenta::MobileNumber
