/*
 * Drives the settings screen and the notice list of a group's microblog. The settings cases open
 * the screen for a given role and management setting, work the admin switch by hand and count the
 * group update frames to tell a sent change from a refused one. The notice cases open the
 * microblog's home first, then either store group messages or have the history query refused, and
 * look at what the list shows afterwards.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Activity/MicroblogSettingsAndNoticesTest.h"

namespace quenta::test {
namespace {

// The command whose frames are counted: the count has to grow by one for the creator and stay the
// same for anyone else.
constexpr uint32_t kGroupUpdate = 9105;

TEST_F(MicroblogSettingsAndNoticesTest, WhoMayChangeWhatFollowsTheRoleAndTheManagementSwitch) {
    struct Case {
        const char* who;
        std::string creator;
        bool manager;
        int64_t maintainType;
        bool mayEdit;
        int sections;
    };
    // Editing is closed only to a member with maintainType 1; the creator and a manager may edit
    // under either value. The fourth section depends on the creator alone, so a manager sees
    // three, like a member.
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
        // The switch is set to the opposite of what it showed: with maintainType 0 it starts on
        // and goes off. The handler is then called directly with the switch as its sender.
        screen->adminSwitch()->setOn(c.maintainType != 0);
        screen->EnableAdminModePressed(*screen->adminSwitch());
        settle();
        if (c.creator == kMobile) {
            waitFor([&] { return framesOf(kGroupUpdate) == before + 1; }, "the group update");
            // The result's alert is awaited too, so that it is there to be dismissed below and
            // cannot turn up during the next case.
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
    // The status lives in a shared instance, so it is set back before the case ends.
    HVSettings::getInstance()->updateSysStatusLoginSuccess();
}

TEST_F(MicroblogSettingsAndNoticesTest, NoticesComeFromTheDialogNewestOnTopAndANewOneAppearsAtOnce) {
    const auto home = openHome();
    const auto& notices = *home->noticeTableView();
    EXPECT_FALSE(notices.tipsView()->isHidden());

    // Activities published in the group arrive as its messages: only those of a category show,
    // the newest on top.
    arrive("plain", 0, 0, 1000);
    // "plain" went in with category 0 and must not show, so this one, with category 1, is the only
    // text expected below.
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
    // Has to be in place before the home opens, because opening it already asks for the first
    // page.
    service.on(5104, service::Script::answerState(9, "拒绝"));
    std::shared_ptr<HVUIGroupWeiboController> home;
    // Opening happens inside the awaited action, so the notification for that first page is
    // counted even if it is posted early.
    await(HVUserMessageBuzManager::kHistoryMessage, [&] { home = openHome(); });
    // The pull controls stay in their loading state for a minimum time, so the footer is looked at
    // only once that has passed.
    passLoadingTimes();
    const auto& paging = *home->noticeTableView()->paging();
    EXPECT_FALSE(paging.historyReloading());
    EXPECT_EQ(paging.footer()->state(), RefreshState::normal);
}

}  // namespace
}  // namespace quenta::test
