#pragma once

#include <any>
#include <functional>
#include <memory>

#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

// The entry of an answer's user info under the key, when it holds a T; null otherwise.
template <class T>
const T* notificationEntry(const Dictionary& userInfo, const char* key) {
    const auto found = userInfo.find(key);
    return found == userInfo.end() ? nullptr : std::any_cast<T>(&found->second);
}

// Observes the answers named `name` for `owner` until HVNotificationCenter::removeObserver(owner).
// The handler runs on the main thread, and not at all once `alive` is gone, so an answer that comes
// late never reaches a screen that has gone.
void observeOnMain(const void* owner, const char* name, const std::weak_ptr<bool>& alive,
                   std::function<void(const Notification&)> handler);

}  // namespace quenta
