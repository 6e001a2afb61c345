#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboSettingController.h"
#include "iPhone/UI/Activity/HVUIWeiboNoticeTableView.h"
#include "iPhone/UI/Activity/HVUIWeiboTableView.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/Groups/HVUIAssistantController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListController.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kGroupUpdate = 9105;

class MicroblogSettingsAndNoticesTest : public test::MicroblogScreenFixture {
protected:
    std::shared_ptr<HVUIGroupWeiboSettingController> openSettings(const std::string& creator, int64_t maintainType,
                                                                  bool manager) {
        auto record = std::make_shared<HVModelMessageGroup>(*cachedGroup());
        record->converGroupCreatorLoginName = creator;
        record->maintainType = maintainType;
        record->selfIsManager = manager;
        auto screen = std::make_shared<HVUIGroupWeiboSettingController>();
        screen->setMsgGroup(record);
        push(screen);
        screen->tableView()->cellForRowAtIndexPath({0, 0});
        return screen;
    }
    // A message of the group as the message synchronisation stores and announces it.
    void arrive(const std::string& text, int64_t category, int64_t refId, int64_t date) {
        static int64_t serverId = int64_t{1} << 41;
        auto message = std::make_shared<HVModelMessage>();
        message->messageType = 2;
        message->groupID = group;
        message->dialogId = dialogId();
        message->address = kColleague;
        message->flags = 2;
        message->state = 0;
        message->serverID = ++serverId;
        message->msgText = text;
        message->date = date;
        message->contentType = 0;
        message->category = category;
        message->refId = refId;
        EXPECT_TRUE(HVUserMessageBuzManager().addMessage(message, 1));
    }
    std::string noticeTexts(const HVUIWeiboNoticeTableView& list) const {
        std::string texts;
        for (const auto& message : list.noticeList()) texts += message->msgText.value_or("") + ";";
        return texts;
    }
};

TEST_F(MicroblogSettingsAndNoticesTest, WhoMayChangeWhatFollowsTheRoleAndTheManagementSwitch) {
    struct Case {
        const char* who;
        std::string creator;
        bool manager;
        int64_t maintainType;
        bool mayEdit;
        int sections;
    };
    const std::vector<Case> cases{
        {"creator, everyone manages", kMobile, true, 0, true, 4},
        {"creator, managers only", kMobile, true, 1, true, 4},
        {"manager, everyone manages", kColleague, true, 0, true, 3},
        {"manager, managers only", kColleague, true, 1, true, 3},
        {"member, everyone manages", kColleague, false, 0, true, 3},
        {"member, managers only", kColleague, false, 1, false, 3},
    };
    for (const auto& c : cases) {
        const auto screen = openSettings(c.creator, c.maintainType, c.manager);
        auto& table = *screen->tableView();
        EXPECT_EQ(table.numberOfSections(), c.sections) << c.who;
        EXPECT_EQ(screen->headerImgBtn()->isEnabled(), c.mayEdit) << c.who;
        const auto first = table.cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(first) << c.who;
        EXPECT_EQ(first->accessoryType() == UITableViewCell::AccessoryType::disclosureIndicator, c.mayEdit) << c.who;
        EXPECT_EQ(screen->adminSwitch()->isOn(), c.maintainType == 0) << c.who;

        // Only the creator's switch sends a change; anyone else's goes back with a message.
        const size_t before = framesOf(kGroupUpdate);
        screen->adminSwitch()->setOn(c.maintainType != 0);
        screen->EnableAdminModePressed(*screen->adminSwitch());
        settle();
        if (c.creator == kMobile) {
            waitFor([&] { return framesOf(kGroupUpdate) == before + 1; }, "the group update");
            waitFor([&] { return driver().currentAlert() != nullptr; }, "the update's result");
        } else {
            EXPECT_EQ(framesOf(kGroupUpdate), before) << c.who;
            EXPECT_EQ(screen->adminSwitch()->isOn(), c.maintainType == 0) << c.who;
        }
        UIAlertView::dismissAll();
        navigation->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(MicroblogSettingsAndNoticesTest, AnOfflineSwitchIsRefusedAndSetBack) {
    const auto screen = openSettings(kMobile, 0, true);
    HVSettings::getInstance()->updateSysStatusLogout();
    screen->adminSwitch()->setOn(false);
    screen->EnableAdminModePressed(*screen->adminSwitch());
    settle();
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "您已离线,请登录后再做操作！");
    EXPECT_TRUE(screen->adminSwitch()->isOn());
    EXPECT_EQ(framesOf(kGroupUpdate), 0u);
    HVSettings::getInstance()->updateSysStatusLoginSuccess();
}

TEST_F(MicroblogSettingsAndNoticesTest, TheRowsOpenTheGroupsOwnScreensForThisGroup) {
    // The microblog home, which pushes these settings, has made the group the open one.
    HVMessageGroupBuzManager().setCurrentMsgGroup(cachedGroup());
    const auto screen = openSettings(kMobile, 0, true);
    struct Case {
        const char* row;
        NSIndexPath path;
        std::function<void(const std::shared_ptr<UIViewController>&)> check;
    };
    const std::vector<Case> cases{
        {"name", {0, 0},
         [&](const std::shared_ptr<UIViewController>& top) {
             const auto editor = std::dynamic_pointer_cast<HVUISettingsTextViewController>(top);
             ASSERT_TRUE(editor);
             EXPECT_EQ(editor->type(), HVUISettingsTextViewController::kGroupName);
             EXPECT_EQ(editor->msgGroup(), screen->msgGroup());
         }},
        {"members", {2, 0},
         [&](const std::shared_ptr<UIViewController>& top) {
             const auto members = std::dynamic_pointer_cast<HVUIGroupMemberListController>(top);
             ASSERT_TRUE(members);
             EXPECT_EQ(members->msgGroup(), screen->msgGroup());
             EXPECT_EQ(members->title(), HVUIGroupMemberListController::kTitle);
             std::set<std::string> shown;
             for (const auto& member : members->memberTableView()->membersMuArray())
                 shown.insert(member->loginName().value_or(""));
             EXPECT_EQ(shown, (std::set<std::string>{kMobile, kColleague, kOther}));
         }},
        {"assistants", {3, 0},
         [&](const std::shared_ptr<UIViewController>& top) {
             const auto assistants = std::dynamic_pointer_cast<HVUIAssistantController>(top);
             ASSERT_TRUE(assistants);
             EXPECT_TRUE(assistants->isCreator());
             EXPECT_EQ(assistants->groupChoose().msgGroup, screen->msgGroup());
             std::set<std::string> candidates;
             for (const auto& row : assistants->groupChoose().arrMember)
                 candidates.insert(row.member->loginName().value_or(""));
             EXPECT_EQ(candidates, (std::set<std::string>{kColleague, kOther}));
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(driver().selectRow(*screen->tableView(), c.path)) << c.row;
        settle();
        const auto top = navigation->topViewController();
        ASSERT_NE(top, screen) << c.row;
        EXPECT_TRUE(top->hidesBottomBarWhenPushed()) << c.row;
        c.check(top);
        navigation->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(MicroblogSettingsAndNoticesTest, NoticesComeFromTheDialogNewestOnTopAndANewOneAppearsAtOnce) {
    const auto home = openHome();
    const auto& notices = *home->noticeTableView();
    EXPECT_FALSE(notices.tipsView()->isHidden());

    // Activities published in the group arrive as its messages: only those of a category show,
    // the newest on top.
    arrive("plain", 0, 0, 1000);
    arrive("fire drill", 1, 11, 2000);
    settle();
    EXPECT_EQ(noticeTexts(notices), "fire drill;");
    EXPECT_TRUE(notices.tipsView()->isHidden());
    arrive("vote now", 3, 31, 3000);
    settle();
    EXPECT_EQ(noticeTexts(notices), "vote now;fire drill;");

    // Another group's announcement changes nothing here.
    HVNotificationCenter::postNotificationName(HVUserMessageBuzManager::kCurrentMessage, {}, {{"dialogid", std::string("Qun-1")}});
    settle();
    EXPECT_EQ(noticeTexts(notices), "vote now;fire drill;");
}

TEST_F(MicroblogSettingsAndNoticesTest, ARefusedHistoryPageEndsTheNoticeListsLoading) {
    service.on(5104, service::Script::answerState(9, "拒绝"));
    std::shared_ptr<HVUIGroupWeiboController> home;
    await(HVUserMessageBuzManager::kHistoryMessage, [&] { home = openHome(); });
    passLoadingTimes();
    const auto& paging = *home->noticeTableView()->paging();
    EXPECT_FALSE(paging.historyReloading());
    EXPECT_EQ(paging.footer()->state(), RefreshState::normal);
}

}  // namespace
}  // namespace quenta
