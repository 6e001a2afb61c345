/*
 * Builds the gallery's pictures of the forwarding chooser, the SMS delivery list and the system
 * message list. Each builder prepares the gallery store first, because the records it needs are
 * then added through the ordinary managers. It fills a fresh controller and pushes it in the
 * conversations tab. The static registration at the end hands the builders over by name, and none
 * of them runs until the gallery calls it.
 */
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVSysMessageDataManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelSimpleSmsSendStatus.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/Chat/HVUIQuerySmsSendStateViewController.h"
#include "iPhone/UI/More/HVUISysMessageViewControllerV2.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// Milliseconds in a day: 24 × 60 × 60 × 1000 = 86,400,000, the unit of the creation times below.
constexpr int64_t kDay = 86'400'000;

// Stores one group whose fields all follow from the id: 701 gives the dialog "Qun-701" and a
// creation time of 701. Groups added with rising ids therefore have distinct, rising creation
// times that are the same in every run.
void addGroup(int64_t id, const char* name, int64_t mode) {
    auto group = std::make_shared<HVModelMessageGroup>();
    group->msgGroupID = id;
    group->mode = mode;
    group->converDialogID = "Qun-" + std::to_string(id);
    group->converGroupCreateTime = id;
    group->setConverGroupName(std::string(name));
    HVMessageGroupBuzManager().addMessageGroupWithGroup(group);
}

// The chooser forwarding a message, over two one-to-one conversations and three groups.
std::shared_ptr<UIWindow> chooser() {
    // Must come before the managers are used, so that the conversations and groups land in the
    // gallery's own data folder.
    prepareGalleryStore();
    HVUserMessageBuzManager messages;
    // The results are dropped: these calls are made for the one-to-one conversations they leave
    // for the chooser to list.
    messages.getPersonalMsgGroupByMobile(std::string("13900000002"));
    messages.getPersonalMsgGroupByMobile(std::string("13900000003"));
    addGroup(701, "产品研发部", 0);
    addGroup(702, "周报群发", 2);
    addGroup(703, "团队动态", 3);
    auto screen = std::make_shared<HVUIChooseGroupConversationController>();
    screen->setChatData(HVChatData::initWithMsg(HVModelMessage::msgWithContent("明天十点开会")));
    // Set before the push, since the navigation controller reads this when it pushes the screen.
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, screen);
}

std::shared_ptr<HVModelSimpleSmsSendStatus> smsStatus(const char* receiver, int64_t status) {
    auto made = std::make_shared<HVModelSimpleSmsSendStatus>();
    made->receiver = receiver;
    made->status = status;
    return made;
}

// The SMS delivery state of a group message: two members and a receiver who is none.
std::shared_ptr<UIWindow> smsStates() {
    prepareGalleryStore();
    auto screen = std::make_shared<HVUIQuerySmsSendStateViewController>(UITableView::Style::grouped);
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> members;
    // The same two numbers come back as receivers in the answer below; the third receiver there,
    // 13812345678, matches neither member.
    for (const auto& [login, name] : {std::pair{"13700000001", "张三"}, std::pair{"13700000002", "李四"}}) {
        auto member = std::make_shared<HVModelMessageGroupMember>();
        member->setLoginName(std::string(login));
        member->setName(std::string(name));
        members.push_back(member);
    }
    screen->makeAllMembersDictionary(members);
    screen->setMsgServerId(88);
    screen->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    screen->view();  // the gallery is not signed in: its query ends at once
    // A state is drawn with any alert raised on the way, so an alert from the failed query has to
    // go before the window is returned.
    UIAlertView::dismissAll();
    // Starting from a default Outcome gives the answer the usual fields of a reply; only the list
    // is added by hand.
    Dictionary answer = Outcome{}.dictionary();
    answer["statusList"] = std::vector<std::shared_ptr<HVModelSimpleSmsSendStatus>>{
        smsStatus("13700000001", 1), smsStatus("13700000002", 0), smsStatus("13812345678", 2)};
    // Comes after view() and the dismissal, so that this made answer, and not the failed query, is
    // the last one the screen handles.
    screen->querySmsSendStatusRespond(answer);
    return window;
}

std::shared_ptr<HVModelSysMessage> sysMessage(int64_t id, const char* text, int64_t createTime) {
    auto message = std::make_shared<HVModelSysMessage>();
    message->sysMsgID = id;
    message->msg = text;
    message->createTime = createTime;
    message->mark = HVSysMessageDataManager::kMarkUnread;
    return message;
}

// The system messages of yesterday and today, each under its day header.
std::shared_ptr<UIWindow> systemMessages() {
    prepareGalleryStore();
    // Read once, so both messages are placed relative to the same instant.
    const int64_t now = CoreUtils::getLongFormatWithNowDate();
    // The offsets are 25 hours (86,400,000 + 3,600,000 ms) and 10 minutes (600,000 ms). Drawn at
    // 15:00, the messages fall at 14:00 yesterday and 14:50 today, which gives the list two day
    // headers.
    HVSysMessageDataManager().insertSysMessages(
        {sysMessage(1, "欢迎使用 Quenta，您的账号已开通。", now - kDay - 3'600'000),
         sysMessage(2, "王小明 已将您加入群组“产品研发部”。", now - 600'000)});
    auto screen = std::make_shared<HVUISysMessageViewControllerV2>();
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, screen);
}

const GalleryRegistration conversationToolsRegistration("Conversation tools", [] {
    return std::vector<GalleryState>{
        {"chooser-forward", chooser},
        {"sms-state-list", smsStates},
        {"system-messages", systemMessages},
    };
});

}  // namespace
}  // namespace quenta
