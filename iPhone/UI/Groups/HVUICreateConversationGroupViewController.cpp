#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"

#include <string>

#include "iPhone/UI/Contacts/ContacterMobiles.h"

namespace quenta {

HVUICreateConversationGroupViewController::HVUICreateConversationGroupViewController()
    : StandInViewController("创建工作群") {}

void HVUICreateConversationGroupViewController::setArrDefault(
    std::vector<std::shared_ptr<HVModelUniversalContacter>> contacts) {
    arrDefault_ = std::move(contacts);
    record("arrDefault", ContacterMobiles::joined(arrDefault_));
}

void HVUICreateConversationGroupViewController::setGroupMode(int mode) { record("groupMode", std::to_string(mode)); }

}  // namespace quenta
