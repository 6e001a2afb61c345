#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"

namespace quenta {

HVUIChooseGroupConversationController::HVUIChooseGroupConversationController() : StandInViewController("选择") {}

void HVUIChooseGroupConversationController::setResInfo(const HVResourceInfo& resInfo) {
    record("resID", resInfo.resID().value_or(""));
    record("resName", resInfo.resName().value_or(""));
    record("resMimeType", resInfo.resMimeType().value_or(""));
}

}  // namespace quenta
