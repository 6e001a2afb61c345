#include "iPhone/UI/Chat/ConversationScreens.h"

#include <string>

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "iPhone/UI/Chat/HVChatData.h"
#include "iPhone/UI/Frame/StandInViewController.h"

namespace quenta::ConversationScreens {

namespace {
std::shared_ptr<UIViewController> standIn(const char* screen, const std::string& dialogId, const HVResourceInfo& resInfo,
                                          const std::shared_ptr<HVChatData>& chatData) {
    auto shown = std::make_shared<StandInViewController>(screen);
    shown->record("dialogId", dialogId);
    shown->record("resID", resInfo.resID().value_or(""));
    shown->record("resName", resInfo.resName().value_or(""));
    shown->record("chatText", chatData ? chatData->msgText : "");
    return shown;
}
}  // namespace

std::shared_ptr<UIViewController> groupChat(const std::shared_ptr<HVModelMessageGroup>& group,
                                            const HVResourceInfo& resInfo, const std::shared_ptr<HVChatData>& chatData) {
    return standIn("HVUIGroupChatDetailController", group->converDialogID.value_or(""), resInfo, chatData);
}

std::shared_ptr<UIViewController> singleChat(const std::shared_ptr<HVModelPersonalMsgGroup>& conversation,
                                             const HVResourceInfo& resInfo, const std::shared_ptr<HVChatData>& chatData) {
    return standIn("HVUISingleChatDetailController", conversation->currMobile.value_or(""), resInfo, chatData);
}

}  // namespace quenta::ConversationScreens
