/*
 * Checks the sign-in state, asks the question and sends the request from the alert's answer, which
 * may come after the screen has gone. The shared flag serves twice: its value records the "yes",
 * and its lifetime shows whether this object still exists.
 */
#include "iPhone/UI/Shared/GroupLeaving.h"

#include "Core/Business/QunManager.h"
#include "Core/Business/Request/HVExitQunRequest.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/UIBlockAlertView.h"

namespace quenta {

void GroupLeaving::ask(Way way, const std::shared_ptr<HVModelMessageGroup>& group) {
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        ModalAlert::say(kOfflineText);
        return;
    }
    if (!group) return;
    // Held weakly so that the alert does not keep the flag alive; the group is captured strongly
    // and lasts until the answer.
    const std::weak_ptr<bool> byUser = byUser_;
    UIBlockAlertView::ask(way == Way::dismiss ? kDismissQuestion : kExitQuestion, [byUser, way, group](bool yes) {
        const auto flag = byUser.lock();
        if (!flag || !yes) return;
        *flag = true;
        // The flag is already true here, so a notification raised while the request is being sent
        // finds byUser() set. A group without an id is sent as 0.
        const int64_t groupId = group->msgGroupID.value_or(0);
        if (way == Way::dismiss) {
            QunManager().dismissConverGroup(groupId);
        } else {
            // The request shows its own failure; its success deletes the group, which announces the exit.
            std::make_shared<HVExitQunRequest>(groupId, nullptr)->startAsyn();
        }
    });
}

}  // namespace quenta
