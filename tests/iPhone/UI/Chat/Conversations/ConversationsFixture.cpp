/*
 * Builds the window around the conversation list and fills the store for the cases. receive and
 * storeGroup write through the business managers without the service taking part, and draw their
 * server ids from one counter, so ids stay distinct across both. rowNames then tells which
 * conversations the list holds and in what order. The screen state is reset both before and after
 * a case, which keeps one case's screens out of the next.
 */
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {

using namespace std::chrono_literals;

ConversationsFixture::ConversationsFixture() {
    resetScreenState();
}

ConversationsFixture::~ConversationsFixture() {
    // The window closes first, then the work its screens have started runs out, and only after
    // that is the state reset.
    window->close();
    settleBackgroundWork();
    // The open conversation's layout queue measures with the installed text measurer, which the
    // screen state's reset replaces.
    EXPECT_TRUE(HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(std::chrono::seconds(30)));
    resetScreenState();
}

void ConversationsFixture::showList() {
    navigation = std::make_shared<UINavigationController>(list);
    tabs->setViewControllers({navigation});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // Runs what showing the window has queued, so the caller finds the list already set up.
    loop().runPending();
}

// Stores an unread message from the peer in the one-to-one dialog, whose id is the peer's own
// number. `fill` runs last before storing, so it can override any of the defaults. A failed store
// is reported, but the message is still returned.
std::shared_ptr<HVModelMessage> ConversationsFixture::receive(const std::string& peer, const std::string& text,
                                                              int64_t date, const std::function<void(HVModelMessage&)>& fill) {
    auto message = std::make_shared<HVModelMessage>();
    message->messageType = 1;
    message->address = peer;
    message->dialogId = peer;
    message->flags = 2;
    message->readed = 0;
    message->state = 0;
    message->serverID = nextServerId_++;
    message->contentType = 0;
    message->msgText = text;
    message->date = date;
    if (fill) fill(*message);
    EXPECT_TRUE(userMessages.addMessage(message, 1));
    return message;
}

std::shared_ptr<HVModelMessageGroup> ConversationsFixture::storeGroup(int64_t id, const std::string& name, int64_t mode,
                                                                      std::optional<int64_t> newest) {
    auto group = std::make_shared<HVModelMessageGroup>();
    group->msgGroupID = id;
    // Group dialogs are told apart by this prefix: id 7 gives "Qun-7". The message below must use
    // the same id to land in the group's conversation.
    group->converDialogID = "Qun-" + std::to_string(id);
    group->setConverGroupName(name);
    group->mode = mode;
    group->type = 2;
    group->converGroupCreateTime = 1;
    EXPECT_TRUE(HVMessageGroupBuzManager().addMessageGroupWithGroup(group));
    // Optional, so a case can also have a group without any message. The group is stored first, so
    // the message finds it there.
    if (newest) {
        auto message = std::make_shared<HVModelMessage>();
        message->messageType = 2;
        message->groupID = id;
        message->dialogId = *group->converDialogID;
        message->address = kPeer;
        message->flags = 2;
        message->readed = 0;
        message->serverID = nextServerId_++;
        message->contentType = 0;
        message->msgText = "群消息";
        message->date = *newest;
        EXPECT_TRUE(userMessages.addMessage(message, 1));
    }
    // Looks the group up again, so the caller gets the manager's record and not the object filled
    // in here.
    return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id);
}

std::vector<std::string> ConversationsFixture::rowNames() const {
    std::vector<std::string> names;
    // Read from the list's data and not from its cells, so rows scrolled out of view are included.
    for (const auto& row : list->groupMuArray()) names.push_back(row->getName());
    return names;
}

}  // namespace quenta::test
