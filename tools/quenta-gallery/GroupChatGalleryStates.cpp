/*
 * Builds the gallery's pictures of one group chat in its different states. The group is stored
 * once and the conversation filled; then the screen is pushed, and each state operates the
 * controller as a user would, by opening a panel, a menu or another tab. The messages have fixed
 * texts and times, so the pictures do not depend on the day they are drawn.
 */
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/SingleDialogCache.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "tests/support/SignedInStore.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// Must agree with the dialog id below: the group and each message carry both.
constexpr int64_t kChatGroupId = 501;
constexpr const char* kChatDialog = "Qun-501";
// 2026-03-01 09:30 in China, then a message every few minutes.
constexpr int64_t kChatMorning = 1772328600000;

std::shared_ptr<HVModelMessageGroupMember> chatMember(const char* mobile, const char* name) {
    auto made = std::make_shared<HVModelMessageGroupMember>();
    made->setLoginName(mobile);
    made->setName(name);
    made->setGroupID(kChatGroupId);
    made->setStatus(0);
    return made;
}

// The signed-in user's group of three, created by the user (a manager), stored once.
void prepareChatGroup() {
    // The initialiser runs on the first call only, so later states reuse the stored group.
    static const bool prepared = [] {
        prepareGalleryStore();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kChatGroupId;
        group->converDialogID = kChatDialog;
        group->setConverGroupName("产品讨论组");
        group->mode = 0;
        group->maintainType = 0;
        group->converGroupCreatorLoginName = test::SignedInStore::kMobile;
        group->groupMemberList = {chatMember(test::SignedInStore::kMobile, "王小明"), chatMember("13900000002", "李明"),
                                  chatMember("13900000003", "张华")};
        // The group is written to the store first and the default cache loaded afterwards; the
        // other way round, the cache would miss it.
        HVMessageGroupBuzManager().updateOrAddMessageGroupWithMembers({group});
        HVMessageGroupBuzManager::loadMsgGroupData(HVMessageGroupBuzManager::defaultMsgGroupCache());
        return true;
    }();
    (void)prepared;
}

// Everything that orders a message follows from n: n = 3 gives message id 3, server id 7003 and a
// time 720,000 ms, or 12 minutes, after kChatMorning, which is 09:42.
std::shared_ptr<HVModelMessage> chatMessage(int64_t n, const char* sender, const char* text, int64_t category = 0) {
    auto made = std::make_shared<HVModelMessage>();
    made->msgID = n;
    made->serverID = 7000 + n;
    made->messageType = 2;
    made->groupID = kChatGroupId;
    made->dialogId = kChatDialog;
    made->address = sender;
    // 1 marks the user's own messages and 2 all others, including the system line with its empty
    // sender. The std::string makes this a comparison of text, not of pointers.
    made->flags = std::string(sender) == test::SignedInStore::kMobile ? 1 : 2;
    made->state = 0;
    made->date = kChatMorning + n * 240'000;
    made->msgText = text;
    made->category = category;
    made->contentType = 0;
    return made;
}

// A morning of the group: a system line, texts with faces and a link, a notice card, a failed own
// message.
void fillConversation() {
    auto& cache = SingleDialogCache::defaultDialogMsgCache();
    cache.getMessageList(kChatDialog);
    auto failed = chatMessage(6, test::SignedInStore::kMobile, "这条消息没有发出去");
    // Set afterwards because chatMessage always gives state 0; -2 is what makes the message show
    // as failed.
    failed->state = -2;
    // With n from 1 to 6 the messages lie four minutes apart, from 09:34 to the failed one at
    // 09:54.
    cache.addMessages({chatMessage(1, "", "李明 邀请 张华 加入了群聊"),
                       chatMessage(2, "13900000002", "早上好[微笑]，今天的评审材料在 http://quenta.example.com/docs"),
                       chatMessage(3, test::SignedInStore::kMobile, "收到[OK]，十点会议室见"),
                       chatMessage(4, "13900000003", "本周五下午三点全员大会", 1),
                       chatMessage(5, "13900000002", "我先把需求列表整理好，大家有补充的直接在群里说。"), failed},
                      kChatDialog);
}

// The window is what a state returns; the controller is kept beside it so that the state can still
// operate the screen after the push.
struct Shown {
    std::shared_ptr<HVUIGroupChatDetailController> screen;
    std::shared_ptr<UIWindow> window;
};

// The common start of every state here. The group must be stored before it is looked up, and the
// cache filled before the screen is pushed.
Shown shown() {
    prepareChatGroup();
    fillConversation();
    auto screen = std::make_shared<HVUIGroupChatDetailController>();
    screen->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(kChatGroupId));
    screen->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    return {screen, window};
}

std::shared_ptr<UIWindow> onTab(int tab) {
    const auto state = shown();
    state.screen->groupSegment()->setSelectedSegmentIndex(tab);
    // Selecting a segment in code sends no event, as in UIKit, so the screen's handler is called
    // by hand to switch the content.
    state.screen->segmentedChange();
    return state.window;
}

const GalleryRegistration groupChatRegistration("GroupChat", [] {
    return std::vector<GalleryState>{
        {"group-chat-day", [] { return shown().window; }},
        {"group-chat-face-panel",
         [] {
             const auto state = shown();
             state.screen->pushFaceView();
             return state.window;
         }},
        {"group-chat-function-panel",
         [] {
             const auto state = shown();
             // Stands in for the pressed button that the handler expects as its argument; it
             // belongs to no view and lasts only for this call.
             UIButton notice;
             state.screen->showMenu(notice);
             return state.window;
         }},
        {"group-chat-members", [] { return onTab(HVUIGroupChatDetailController::kTabMembers); }},
        {"group-chat-notices", [] { return onTab(HVUIGroupChatDetailController::kTabBoard); }},
        {"group-chat-manager-menu",
         [] {
             const auto state = shown();
             state.screen->showTopMenu(true);
             return state.window;
         }},
    };
});

}  // namespace
}  // namespace quenta
