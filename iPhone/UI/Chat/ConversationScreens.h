#pragma once

#include <memory>

#include "Core/Model/HVModelMessage.h"

#include "Core/Utils/HVResourceInfo.h"

namespace quenta {

class HVChatData;
class HVModelMessageGroup;
class HVModelPersonalMsgGroup;
class UINavigationController;
class UIViewController;

// The conversation screens that a chosen conversation opens in, handed the file or the message
// they are to send, and the conversation tab that forwarding goes through.
namespace ConversationScreens {
std::shared_ptr<UIViewController> groupChat(const std::shared_ptr<HVModelMessageGroup>& group,
                                            const HVResourceInfo& resInfo, const std::shared_ptr<HVChatData>& chatData);
std::shared_ptr<UIViewController> singleChat(const std::shared_ptr<HVModelPersonalMsgGroup>& conversation,
                                             const HVResourceInfo& resInfo, const std::shared_ptr<HVChatData>& chatData);
// Brings the main window's conversation tab forward and answers its navigation; none when the key
// window shows no tabs.
std::shared_ptr<UINavigationController> conversationTab();
// The chooser of the conversation a message or a document is forwarded to.
std::shared_ptr<UIViewController> forwarding(std::shared_ptr<HVChatData> message);
std::shared_ptr<UIViewController> forwarding(const HVResourceInfo& document);
// Forwarding from a conversation: the chooser opens on the conversation tab, brought forward so that
// it is seen.
void forwardOnConversationTab(std::shared_ptr<HVChatData> message);
// Hands a message the user sent, once stored, to the sending manager (the screens' StoredHandler).
void sendStored(const std::shared_ptr<HVModelMessage>& sending);
}  // namespace ConversationScreens

}  // namespace quenta
