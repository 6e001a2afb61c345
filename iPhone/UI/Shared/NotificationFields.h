#pragma once

#include <any>
#include <optional>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

// A value of a notification's user info; none when absent or of another type.
template <class Value>
std::optional<Value> notificationField(const Notification& notification, const std::string& key) {
    const auto found = notification.userInfo().find(key);
    if (found == notification.userInfo().end()) return std::nullopt;
    if (const auto* value = std::any_cast<Value>(&found->second)) return *value;
    return std::nullopt;
}

}  // namespace quenta
