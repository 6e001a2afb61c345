#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

// Reads the values the group and media notifications carry in their user info, whichever form the
// service's answer gave them (a number, or a number as text).
namespace GroupNotificationValues {

// The key's whole number; none when it is absent or holds anything else.
std::optional<int64_t> integer(const Dictionary& userInfo, const std::string& key);
// The key's text; none when it is absent or not text.
std::optional<std::string> text(const Dictionary& userInfo, const std::string& key);

}  // namespace GroupNotificationValues
}  // namespace quenta
