/*
 * Builds the window, tabs and navigation stack that group tests run in, and supplies their groups
 * and messages. A test makes a group first, which signs the client in and waits until the group is
 * in its store, and then opens a screen on it. Messages arrive either through the service or by
 * being written straight into the store.
 */
#include "tests/iPhone/UI/Chat/GroupChatFixture.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Platform/UIKit/UIAlertView.h"
#include "iPhone/UI/Chat/GroupListViewController.h"

namespace quenta::test {

GroupChatFixture::GroupChatFixture() {
    navigation = std::make_shared<UINavigationController>(std::make_shared<GroupListViewController>());
    tabs->setViewControllers(
        {navigation, std::make_shared<UINavigationController>(std::make_shared<UIViewController>())});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
}

GroupChatFixture::~GroupChatFixture() {
    // The window closes first, so that the work still to be settled is not added to by a visible
    // screen.
    window->close();
    settleBackgroundWork();
    // The open conversation's layout queue measures with the installed text measurer, which the
    // screen state's reset replaces.
    EXPECT_TRUE(HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(std::chrono::seconds(30)));
}

int64_t GroupChatFixture::makeGroup(const std::string& creator, const std::vector<std::string>& members,
                                    const std::string& name) {
    std::vector<nlohmann::json> listed;
    for (const auto& member : members) listed.push_back({{"loginName", member}, {"name", "name-" + member}});
    const int64_t group = groups.createGroup(creator, name, listed);
    // The group already exists on the service at this point, so a first sign-in can bring it
    // along; a client already online has to learn of it by itself. The wait covers both cases.
    if (!SessionMaintainer::getInstance()->isOnline()) signIn();
    waitFor([&] { return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group) != nullptr; }, "the group");
    settleBackgroundWork();
    return group;
}

std::shared_ptr<HVUIGroupChatDetailController> GroupChatFixture::open(int64_t groupId) {
    auto screen = std::make_shared<HVUIGroupChatDetailController>();
    // The group is read from the client's store, so makeGroup must have finished for this id.
    screen->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(groupId));
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, false);
    settleBackgroundWork();
    return screen;
}

void GroupChatFixture::fromMember(const std::string& member, int64_t groupId, const std::string& text) {
    messages.send(member, peerMessage(text, dialog(groupId)));
}

std::shared_ptr<HVModelMessage> GroupChatFixture::storeMessage(int64_t groupId, const std::string& sender,
                                                               const std::string& text, int64_t date) {
    // Shared by all tests in the process and raised before use, so ids do not repeat; the first is
    // 2^40 + 1, beyond 32 bits.
    static int64_t serverId = int64_t{1} << 40;
    auto message = std::make_shared<HVModelMessage>();
    message->messageType = 2;
    message->groupID = groupId;
    message->dialogId = dialog(groupId);
    message->address = sender;
    // 1 marks the signed-in user's own message, 2 one from another member.
    message->flags = sender == kMobile ? 1 : 2;
    message->state = 0;
    message->serverID = ++serverId;
    message->msgText = text;
    message->date = date;
    message->contentType = 0;
    EXPECT_TRUE(userMessages.addMessage(message, 1));
    return message;
}

std::string GroupChatFixture::alertText() const {
    const auto alert = driver.currentAlert();
    return alert ? alert->title() + alert->message() : "";
}

std::vector<std::string> GroupChatFixture::texts(const HVUIGroupChatDetailController& screen) {
    std::vector<std::string> shown;
    for (int row = 0; row < screen.rows().size(); ++row)
        shown.push_back(screen.rows().at(row).message->msgText.value_or(""));
    return shown;
}

}  // namespace quenta::test
