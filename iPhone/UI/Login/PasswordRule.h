#pragma once

#include <optional>
#include <string>

namespace quenta {

// The one rule for every password the user types (sign-in, registration, reset, change), applied
// to the text exactly as typed. Lengths count UTF-16 units. Each check answers the message to show,
// or nothing when the text passes.
namespace PasswordRule {
constexpr size_t kMinLength = 6;
constexpr size_t kMaxLength = 14;

// Empty first, then the length, then each character in turn from the first: the first one
// outside the password characters is named in the message.
std::optional<std::string> check(const std::string& password);
// A new password typed twice: the password empty, the confirmation empty, the two differing, then
// the rule on the password.
std::optional<std::string> checkNewPassword(const std::string& password, const std::string& confirmation);
}  // namespace PasswordRule

}  // namespace quenta
