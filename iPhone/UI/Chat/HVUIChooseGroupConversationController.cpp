#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"

#include "iPhone/UI/Chat/HVChatData.h"

namespace quenta {

HVUIChooseGroupConversationController::HVUIChooseGroupConversationController() : StandInViewController("选择") {}

void HVUIChooseGroupConversationController::setResInfo(const HVResourceInfo& resInfo) {
    record("resID", resInfo.resID().value_or(""));
    record("resName", resInfo.resName().value_or(""));
    record("resMimeType", resInfo.resMimeType().value_or(""));
}

void HVUIChooseGroupConversationController::setChatData(const std::shared_ptr<HVChatData>& data) {
    record("chatData", data ? data->msgText : "");
}

}  // namespace quenta
