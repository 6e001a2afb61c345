/*
 * Passes each observed notification to its handler on the main thread while the `alive` token
 * lasts.
 */
#include "iPhone/UI/Activity/ActivityAnswers.h"

#include "Core/Utils/HVNotificationCenter.h"

namespace quenta {

void observeOnMain(const void* owner, const char* name, const std::weak_ptr<bool>& alive,
                   std::function<void(const Notification&)> handler) {
    HVNotificationCenter::addObserver(
        owner,
        [alive, handler = std::move(handler)](const Notification& notification) {
            // The block may outlive the posted notification, so it keeps its own clone.
            HVNotificationCenter::performBlockOnMainThead([alive, handler, copy = notification.clone()] {
                // Checked here because the token can expire before the block runs.
                if (alive.lock()) handler(*copy);
            });
        },
        name);
}

}  // namespace quenta
