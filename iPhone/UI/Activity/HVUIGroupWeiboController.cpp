#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"

namespace quenta {

HVUIGroupWeiboController::HVUIGroupWeiboController() : StandInViewController("微博") {}

void HVUIGroupWeiboController::setMsgGroup(const std::shared_ptr<HVModelMessageGroup>& group) {
    record("msgGroup", group ? std::to_string(group->msgGroupID.value_or(0)) : "");
}

}  // namespace quenta
