/*
 * Registers the gallery's conversation states: the list, a search in it, a chat and the chat's
 * menu. prepareStore writes messages and groups once through the business managers, and each state
 * then opens the main window and works on the controllers of its conversations tab. shownList
 * refreshes the list at the root of that tab, while chatOnTop pushes a chat over it and waits for
 * its messages. The store has to be filled before either is called, as both show what the managers
 * return.
 */
#include <memory>
#include <string>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// The partner of the single chat, and also the sender of the group messages.
constexpr const char* kPeer = "13900000002";

// The dialog id decides the kind of message. "Qun-71" gives messageType 2, groupID 71 and kPeer as
// address; "13900000002" gives messageType 1 and itself as address. What follows "Qun-" has to
// start with a number, or std::stoll throws.
std::shared_ptr<HVModelMessage> message(const std::string& dialog, int64_t flags, const std::string& text,
                                        int64_t minutesAgo, int64_t serverId) {
    auto made = std::make_shared<HVModelMessage>();
    const bool group = dialog.starts_with("Qun-");
    made->messageType = group ? 2 : 1;
    made->dialogId = dialog;
    made->address = group ? kPeer : dialog;
    if (group) made->groupID = std::stoll(dialog.substr(4));
    made->flags = flags;
    // Messages with flags 1 are stored as read and all others as unread, which gives the list its
    // unread rows.
    made->readed = flags == 1 ? 1 : 0;
    made->state = 0;
    made->serverID = serverId;
    made->contentType = 0;
    made->msgText = text;
    // Minutes become milliseconds: 90 minutes ago is 5,400,000 ms before now.
    made->date = CoreUtils::getLongFormatWithNowDate() - minutesAgo * 60'000;
    return made;
}

void storeGroup(int64_t id, const std::string& name, int64_t mode, bool muted) {
    auto group = std::make_shared<HVModelMessageGroup>();
    group->msgGroupID = id;
    // Must equal the dialog id given to message for this group, as with 71 and "Qun-71".
    group->converDialogID = "Qun-" + std::to_string(id);
    group->setConverGroupName(name);
    group->mode = mode;
    group->type = 2;
    group->converGroupCreateTime = 1;
    HVMessageGroupBuzManager().addMessageGroupWithGroup(group);
    if (muted) {
        // Muting works on a copy of the stored group, so the object returned by the search isn't
        // changed behind the cache's back; the cache is then given the copy. The search result is
        // dereferenced, which needs the group to have been added just before.
        auto copy = std::make_shared<HVModelMessageGroup>(*HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id));
        copy->isForbitSMS = true;
        HVMessageGroupBuzManager::defaultMsgGroupCache().updateMsgGroup(copy);
    }
}

// The gallery user's conversations of every kind of row: unread ones, a mass-send list (SMS
// mark), a muted group and a microblog-free group; made once, in the store every area shares.
void prepareStore() {
    prepareGalleryStore();
    // A static local is initialised once per process, so later calls skip the block and add no
    // second set of messages.
    static const bool prepared = [] {
        // Both caches are emptied after the store is prepared and before the first write, so that
        // nothing cached earlier mixes with the new conversations.
        HVUserMessageBuzManager::resetCache();
        HVMessageGroupBuzManager::resetCache();
        HVUserMessageBuzManager messages;
        // Server ids are counted up from 5000, one per message, so the nine messages end at 5008.
        int64_t id = 5000;
        messages.addMessage(message(kPeer, 2, "明天上午十点开会，别忘了带资料", 90, id++), 1);
        messages.addMessage(message(kPeer, 1, "好的，收到[微笑]", 80, id++), 1);
        for (const char* text : {"资料我发你邮箱了", "看完回复我", "在吗？"})
            messages.addMessage(message(kPeer, 2, text, 3, id++), 1);
        // Ages are in minutes: this one is 30 hours old, the later ones 20 minutes, 26 hours and
        // five days, so the rows differ in how they show their date.
        messages.addMessage(message("13900000003", 2, "周末一起打球", 60 * 30, id++), 1);
        storeGroup(71, "测试组", 0, false);
        messages.addMessage(message("Qun-71", 2, "版本已经发布到测试环境", 20, id++), 1);
        storeGroup(72, "全体通知", 2, false);
        messages.addMessage(message("Qun-72", 2, "下周一全员大会", 60 * 26, id++), 1);
        storeGroup(73, "测验小组", 3, true);
        messages.addMessage(message("Qun-73", 2, "题目已上传", 60 * 24 * 5, id++), 1);
        // Lets work queued by the writes finish before any state opens a window.
        RunLoop::main().runPending();
        return true;
    }();
    (void)prepared;
}

// Returns a reference to a controller that the navigation stack owns, so the delegate must stay
// alive while it is used. The cast is unchecked and needs the list to be the first controller of
// the tab.
GroupListViewController& shownList(const std::shared_ptr<HalvoAppDelegate_iPhone>& delegate) {
    auto& list = static_cast<GroupListViewController&>(*delegate->nvGroup()->viewControllers().front());
    list.refreshMsgGroupListDataInner();
    return list;
}

std::shared_ptr<HVUISingleChatDetailController> chatOnTop(const std::shared_ptr<HalvoAppDelegate_iPhone>& delegate) {
    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(HVUserMessageBuzManager().getPersonalMsgGroupByMobile(std::string(kPeer)));
    chat->setHidesBottomBarWhenPushed(true);
    delegate->nvGroup()->pushViewController(chat, false);
    // The steps follow the path of a page: it is read on the global queue, laid out on another
    // queue, and then shown by work on the main run loop. Running the loop earlier could leave the
    // chat without messages. Both waits end after five seconds at the latest.
    Dispatch::waitUntilGlobalQueueIdle(std::chrono::seconds(5));  // the first page of the store
    // The page is shown once the layout queue has laid out its newest message.
    HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(std::chrono::seconds(5));
    RunLoop::main().runPending();
    return chat;
}

const GalleryRegistration conversationRegistration("Conversations", [] {
    return std::vector<GalleryState>{
        {"conversations-list",
         [] {
             prepareStore();
             const auto delegate = inMainWindow(MainTab::conversations);
             // Called for the refresh alone; the returned list isn't needed here.
             shownList(delegate);
             return delegate->window;
         }},
        {"conversations-search",
         [] {
             prepareStore();
             const auto delegate = inMainWindow(MainTab::conversations);
             auto& list = shownList(delegate);
             list.topSearchBar()->becomeFirstResponder();
             // These are the pinyin initials of 测试, with which the group name 测试组 begins; 测验小组
             // would start with "cy".
             list.topSearchBar()->searchField()->insertText("cs");
             RunLoop::main().runPending();
             return delegate->window;
         }},
        {"conversations-single-chat",
         [] {
             prepareStore();
             const auto delegate = inMainWindow(MainTab::conversations);
             chatOnTop(delegate);
             return delegate->window;
         }},
        {"conversations-single-chat-peer-menu",
         [] {
             prepareStore();
             const auto delegate = inMainWindow(MainTab::conversations);
             // The menu is opened only when chatOnTop has returned, with the messages loaded; the
             // run loop then carries out what the opening has queued.
             chatOnTop(delegate)->showTopMenu();
             RunLoop::main().runPending();
             return delegate->window;
         }},
    };
});

}  // namespace
}  // namespace quenta
