/*
 * Brings notifications and blocks to the main thread, then hands notifications to the default
 * centre. Work from the main thread runs before the call returns; work from other threads is
 * queued, so the caller cannot count on its having run. Observer calls go straight to the default
 * centre on the calling thread.
 */
#include "Core/Utils/HVNotificationCenter.h"

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

void HVNotificationCenter::performBlockOnMainThead(std::function<void()> block) {
    if (!block) return;
    RunLoop& main = RunLoop::main();
    if (main.isLoopThread()) {
        block();
    } else {
        main.post(std::move(block));
    }
}

void HVNotificationCenter::postNotification(const Notification& notification) {
    if (notification.name().empty()) return;
    RunLoop& main = RunLoop::main();
    if (main.isLoopThread()) {
        NotificationCenter::defaultCenter().post(notification);
    } else {
        // The caller's notification may be gone when the loop runs this, so a copy is queued.
        // clone keeps the dynamic type, so an HVNotification still carries its status code and
        // description.
        main.post([copy = notification.clone()] { NotificationCenter::defaultCenter().post(*copy); });
    }
}

void HVNotificationCenter::postNotificationName(const std::string& name, std::any object, Dictionary userInfo) {
    if (name.empty()) return;
    postNotification(Notification(name, std::move(object), std::move(userInfo)));
}

void HVNotificationCenter::addObserver(const void* observer, NotificationCenter::Handler handler,
                                       const std::string& name) {
    NotificationCenter::defaultCenter().addObserver(observer, name, std::move(handler));
}

void HVNotificationCenter::removeObserver(const void* observer) {
    NotificationCenter::defaultCenter().removeObserver(observer);
}

void HVNotificationCenter::removeObserver(const void* observer, const std::string& name) {
    NotificationCenter::defaultCenter().removeObserver(observer, name);
}

}  // namespace quenta
