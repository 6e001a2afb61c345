#pragma once

#include <memory>

#include "Core/Utils/HVResourceInfo.h"

namespace quenta {

class HVChatData;
class HVModelMessageGroup;
class HVModelPersonalMsgGroup;
class UIViewController;

// The conversation screens that a chosen conversation opens in, handed the file or the message
// they are to send. Until the group and one-to-one screens are part of the program, each is a
// stand-in named after its screen that records the dialog and what it was given ("dialogId",
// "resID", "resName", "chatText").
namespace ConversationScreens {
std::shared_ptr<UIViewController> groupChat(const std::shared_ptr<HVModelMessageGroup>& group,
                                            const HVResourceInfo& resInfo, const std::shared_ptr<HVChatData>& chatData);
std::shared_ptr<UIViewController> singleChat(const std::shared_ptr<HVModelPersonalMsgGroup>& conversation,
                                             const HVResourceInfo& resInfo, const std::shared_ptr<HVChatData>& chatData);
}  // namespace ConversationScreens

}  // namespace quenta
