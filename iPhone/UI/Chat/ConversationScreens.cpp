/*
 * Creates the screens a conversation opens in and the chooser used for forwarding, and finds the
 * navigation stack forwarding is pushed on. The factories set up a controller and return it
 * without showing it, so the caller has to push it. forwardOnConversationTab is the exception: it
 * selects the tab, builds a chooser through forwarding and pushes it itself. Nothing is kept
 * between calls.
 */
#include "iPhone/UI/Chat/ConversationScreens.h"

#include "Core/Business/UserMessageManager.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"

namespace quenta::ConversationScreens {

namespace {
// Has to name the same tab as the front() call in conversationTab, which returns the navigation of
// the first tab.
constexpr int kConversationTab = 0;

// Turns a resource without an id, or with an empty one, into nullopt, so a chat screen gets either
// a resource with a non-empty id or none.
std::optional<HVResourceInfo> given(const HVResourceInfo& resInfo) {
    if (!resInfo.resID() || resInfo.resID()->empty()) return std::nullopt;
    return resInfo;
}
}  // namespace

std::shared_ptr<UIViewController> groupChat(const std::shared_ptr<HVModelMessageGroup>& group,
                                            const HVResourceInfo& resInfo, const std::shared_ptr<HVChatData>& chatData) {
    auto screen = std::make_shared<HVUIGroupChatDetailController>();
    screen->setMsgGroup(group);
    screen->setResInfo(given(resInfo));
    screen->setChatData(chatData);
    return screen;
}

std::shared_ptr<UIViewController> singleChat(const std::shared_ptr<HVModelPersonalMsgGroup>& conversation,
                                             const HVResourceInfo& resInfo, const std::shared_ptr<HVChatData>& chatData) {
    auto screen = std::make_shared<HVUISingleChatDetailController>();
    screen->setMsgList(conversation);
    screen->setResInfo(given(resInfo));
    screen->setChatData(chatData);
    return screen;
}

std::shared_ptr<UINavigationController> conversationTab() {
    const auto window = UIWindow::keyWindow();
    const auto tabs = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    // Leaving here keeps the selected tab as it was. Past this point the tab is switched even if
    // its controller proves not to be a navigation controller and null is returned.
    if (!tabs || tabs->viewControllers().empty()) return nullptr;
    tabs->setSelectedIndex(kConversationTab);
    return std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().front());
}

std::shared_ptr<UIViewController> forwarding(std::shared_ptr<HVChatData> message) {
    auto chooser = std::make_shared<HVUIChooseGroupConversationController>();
    chooser->setChatData(std::move(message));
    return chooser;
}

std::shared_ptr<UIViewController> forwarding(const HVResourceInfo& document) {
    auto chooser = std::make_shared<HVUIChooseGroupConversationController>();
    chooser->setResInfo(document);
    return chooser;
}

void forwardOnConversationTab(std::shared_ptr<HVChatData> message) {
    const auto navigation = conversationTab();
    if (!navigation) return;
    auto chooser = forwarding(std::move(message));
    // Set before the push, because UIKit reads the flag while pushing.
    chooser->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(chooser, true);
}

void sendStored(const std::shared_ptr<HVModelMessage>& sending) { UserMessageManager::getInstance().sendInstantMsg(sending); }

}  // namespace quenta::ConversationScreens
