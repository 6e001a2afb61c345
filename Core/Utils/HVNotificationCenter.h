#pragma once

#include <functional>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

// The system's one place for named notifications. Posts are delivered on the main thread: at once
// when posted there, otherwise queued to the main loop (so posts of one thread keep their order).
// A post without a name is dropped. Observers are registered on the default centre.
class HVNotificationCenter {
public:
    // Runs the block at once on the main thread, otherwise queues it to the main loop.
    static void performBlockOnMainThead(std::function<void()> block);

    static void postNotification(const Notification& notification);
    static void postNotificationName(const std::string& name, std::any object = {}, Dictionary userInfo = {});

    static void addObserver(const void* observer, NotificationCenter::Handler handler, const std::string& name);
    static void removeObserver(const void* observer);
    static void removeObserver(const void* observer, const std::string& name);
};

}  // namespace quenta
