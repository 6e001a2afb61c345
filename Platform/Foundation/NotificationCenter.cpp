/*
 * Keeps registrations behind one mutex and delivers a notification by calling the matching
 * handlers in the order they were added. post() copies the matches under the lock and calls them
 * without it, so a handler may itself add, remove or post. A copy shares its `active` flag with
 * the original, which is how a removal reaches a delivery already under way.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace quenta {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: an observer held by a static object (the application's delegate) still
    // unregisters as it goes, whatever the order in which static objects end.
    static auto* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler) {
    std::lock_guard lock(mutex_);
    // Duplicates are kept: an observer added twice under one name is called twice.
    registrations_.push_back({observer, name, std::move(handler), std::make_shared<bool>(true)});
}

void NotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const Registration& r) {
        if (r.observer != observer) return false;
        *r.active = false;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const Registration& r) {
        if (r.observer != observer || r.name != name) return false;
        *r.active = false;
        return true;
    });
}

void NotificationCenter::removeAllObservers() {
    std::lock_guard lock(mutex_);
    for (auto& registration : registrations_) *registration.active = false;
    registrations_.clear();
}

void NotificationCenter::post(const Notification& notification) {
    // An observer added while these handlers run is not in the copy, so it misses this
    // notification.
    std::vector<Registration> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& registration : registrations_) {
            if (registration.name.empty() || registration.name == notification.name()) matching.push_back(registration);
        }
    }
    for (const auto& registration : matching) {
        bool active;
        {
            std::lock_guard lock(mutex_);
            // Read just before the call, since an earlier handler may have removed this observer.
            active = *registration.active;
        }
        if (active) registration.handler(notification);
    }
}

}  // namespace quenta
