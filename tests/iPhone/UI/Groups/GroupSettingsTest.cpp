/*
 * Checks the group settings screen: the sections it lays out for a mode and role, what its
 * switches do when refused, offline or accepted, and how it follows the stored group. Most cases
 * make a group, open the screen on a copy of the stored record, act on it, and then compare three
 * places: the packets the service received, the stored record and what the screen shows. Since the
 * screen starts from a copy, a case can give it any role or mode without touching storage, and a
 * stored change seen on the screen must have been taken over by it. makeGroup has to come before
 * open, which reads the stored record.
 */
#include <gtest/gtest.h>

#include "Core/Business/QunManager.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Groups/HVUIGroupSettingsController.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using Settings = HVUIGroupSettingsController;
using Section = Settings::Section;

class GroupSettingsTest : public GroupScreenFixture {
protected:
    std::shared_ptr<Settings> open(int64_t id, const std::function<void(HVModelMessageGroup&)>& adjust = {}) {
        auto group = std::make_shared<HVModelMessageGroup>(*stored(id));
        // The adjustment is made before the screen gets the group and is pushed, so its rows and
        // switches are built from the adjusted values.
        if (adjust) adjust(*group);
        auto screen = std::make_shared<Settings>();
        screen->setMsgGroup(group);
        push(screen);
        return screen;
    }
    // Turns the section's switch over as a tap does and lets what it starts run.
    void flip(Settings& screen, Section section) {
        const auto toggle = screen.switchOf(section);
        // A missing switch ends only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(toggle);
        // The value changes before the event is sent, so the handler reads the new position, as it
        // would after a tap.
        toggle->setOn(!toggle->isOn());
        toggle->sendActionsForControlEvents(UIControl::valueChanged);
        advance(1s);
    }
    size_t updates() const { return framesOf(9105); }
};

TEST_F(GroupSettingsTest, SectionsFollowTheModeAndTheRoleAndKeepGroupWideRowsForManagers) {
    struct Case {
        const char* name;
        int64_t mode;
        bool manager;
        std::vector<Section> sections;
    };
    // Modes 0 and 3 have the four switches mute, freeMode, managerMode and privacy; modes 1 and 2
    // have none of them. Managers also get welcomeMessages and noClientUser, so mode 0 as a member
    // gives 8 sections and mode 3 as a manager gives 10. Only the mode 2 manager case expects
    // smsSign.
    const Case cases[] = {
        {"mass-send, manager", 2, true,
         {Section::groupData, Section::welcomeMessages, Section::smsSign, Section::payAccount, Section::qunManager,
          Section::noClientUser, Section::usageDetail}},
        {"mass-send, member", 1, false,
         {Section::groupData, Section::payAccount, Section::qunManager, Section::usageDetail}},
        {"chat, member", 0, false,
         {Section::groupData, Section::mute, Section::freeMode, Section::managerMode, Section::privacy,
          Section::payAccount, Section::qunManager, Section::usageDetail}},
        {"chat, manager", 3, true,
         {Section::groupData, Section::welcomeMessages, Section::mute, Section::freeMode, Section::managerMode,
          Section::privacy, Section::payAccount, Section::qunManager, Section::noClientUser, Section::usageDetail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HVModelMessageGroup group;
        group.mode = c.mode;
        // Comparing whole vectors fixes the order of the sections as well as their presence. The
        // layout needs only the record and the role, so no screen is opened.
        EXPECT_EQ(Settings::layout(group, c.manager), c.sections);
    }
}

// A switch the user may not turn, or turns offline, sends nothing and shows the stored value again.
TEST_F(GroupSettingsTest, SwitchesNeedTheirRightAndASessionOrGoBackWithoutAPacket) {
    const int64_t id = makeGroup("13700000009", {person(kMobile, "我"), person("13700000001", "甲")});
    struct Case {
        const char* name;
        Section section;
        bool manager;
        bool creator;
        bool online;
        std::string text;
    };
    // One condition fails in each row: either the right is missing while online, or the session is
    // missing while the right is there. The text therefore tells which check stopped the switch.
    // Mute needs no right, so its only row is a plain member offline.
    const Case cases[] = {
        {"SMS participation, member", Section::freeMode, false, false, true, Settings::kFreeModeRefusal},
        {"SMS participation, manager offline", Section::freeMode, true, false, false, Settings::kOfflineText},
        {"management right, manager but not creator", Section::managerMode, true, false, true, Settings::kManagerModeRefusal},
        {"management right, creator offline", Section::managerMode, true, true, false, Settings::kOfflineText},
        {"hidden numbers, member", Section::privacy, false, false, true, Settings::kPrivacyRefusal},
        {"hidden numbers, manager offline", Section::privacy, true, false, false, Settings::kOfflineText},
        {"mute, offline", Section::mute, false, false, false, Settings::kOfflineText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = open(id, [&](HVModelMessageGroup& group) {
            // Mode 0 lays out all the switches this table names.
            group.mode = 0;
            group.selfIsManager = c.manager;
            group.converGroupCreatorLoginName = c.creator ? kMobile : "13700000009";
        });
        // The session ends only after the screen has opened, so it is the flip alone that meets
        // the offline state.
        if (!c.online) HVSettings::getInstance()->updateSysStatusLogout();
        const bool before = screen->switchOf(c.section)->isOn();
        flip(*screen, c.section);
        EXPECT_EQ(alertText(), c.text);
        EXPECT_EQ(screen->switchOf(c.section)->isOn(), before);
        // The counts run over the whole test, so zero here also covers the earlier rows. Both
        // commands are checked because the management right is saved with 9105 and mute with 9109.
        EXPECT_EQ(updates(), 0u);
        EXPECT_EQ(framesOf(9109), 0u);
        // The next row needs a clean start: an alert left showing would be read as its own, and a
        // session left closed would turn its refusal into the offline text.
        UIAlertView::dismissAll();
        HVSettings::getInstance()->updateSysStatusLoginSuccess();
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

TEST_F(GroupSettingsTest, TheCreatorClosesTheManagementRightThroughTheServiceAndTheTableShowsTheStoredGroup) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto screen = open(id);
    ASSERT_TRUE(screen->switchOf(Section::managerMode)->isOn());
    flip(*screen, Section::managerMode);
    waitForAlert();
    EXPECT_EQ(alertTitle(), "提示信息");
    EXPECT_EQ(alertText(), Settings::kSavedText);
    const auto sent = bodiesOf(9105);
    ASSERT_EQ(sent.size(), 1u);
    // The switch and the number run opposite ways: on is maintainType 0, where every member
    // manages, and off is 1.
    EXPECT_EQ(sent[0]["qun"]["maintainType"], 1);
    EXPECT_EQ(stored(id)->maintainType, 1);
    EXPECT_EQ(screen->msgGroup()->maintainType, 1) << "the screen took the stored record";
    EXPECT_FALSE(screen->switchOf(Section::managerMode)->isOn());

    // Refused: the text shows and the switch is the stored value again.
    UIAlertView::dismissAll();
    // Replaces the service's own handler for 9105 for the rest of the test. The switch is off by
    // now, so the next flip asks for on, and the refusal has to bring it back to off with 1 still
    // stored.
    service.on(9105, service::Script::answerState(17, "不允许修改"));
    flip(*screen, Section::managerMode);
    waitForAlert();
    EXPECT_EQ(alertText(), "不允许修改");
    EXPECT_FALSE(screen->switchOf(Section::managerMode)->isOn());
    EXPECT_EQ(stored(id)->maintainType, 1);
}

TEST_F(GroupSettingsTest, MuteIsTheUsersOwnAndIsStoredOnTheOwnMemberRecord) {
    const int64_t id = makeGroup("13700000009", {person(kMobile, "我")});
    const auto screen = open(id, [](HVModelMessageGroup& group) { group.mode = 0; });
    EXPECT_FALSE(screen->muteFlag());
    flip(*screen, Section::mute);
    // Waits for the member record rather than for the packet, because the flag is stored only once
    // the exchange has got that far.
    waitFor([&] { return HVMessageGroupBuzManager().getMemberByMobile(kMobile, id)->forbidSmsDown() == 1; }, "muted");
    const auto sent = bodiesOf(9109);
    ASSERT_EQ(sent.size(), 1u);
    // Searches the whole body as text, so the key is found at whatever depth it is nested.
    EXPECT_NE(sent[0].dump().find("\"mute\""), std::string::npos);
    EXPECT_TRUE(screen->muteFlag());
    EXPECT_TRUE(screen->switchOf(Section::mute)->isOn());
}

TEST_F(GroupSettingsTest, CountersAreTakenOnlyForThisGroup) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    // Set before the screen opens, because the screen asks for the counters by itself. The values
    // travel as strings: "12", "300" and "700" become the numbers 12, 300 and 700, in the order
    // received, spent, remaining.
    service.on(9107, service::Script::answer(nlohmann::json{
                         {"stateCode", 0},
                         {"dataItemList", {{{"itemName", "smsDownCount"}, {"itemValue", "12"}},
                                           {{"itemName", "totalSpendHVB"}, {"itemValue", "300"}},
                                           {{"itemName", "remainHVB"}, {"itemValue", "700"}}}}}));
    const auto screen = open(id, [](HVModelMessageGroup& group) { group.accountType = 1; });
    waitFor([&] { return screen->counters()[0] == 12; }, "the counters");
    EXPECT_EQ(screen->counters(), (std::array<int64_t, 3>{12, 300, 700}));
    const int counters = screen->indexOf(Section::usageDetail);
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(counters), 3) << "a group paid in coins shows three";
    EXPECT_EQ(screen->tableView()->dataSource()->cellForRowAtIndexPath(*screen->tableView(), {counters, 2})->detailTextLabel()->text(),
              "700");

    // A notification for the neighbouring id carries 99. If the screen did not compare the group
    // id, the first counter would change from 12 to 99.
    HVNotificationCenter::postNotificationName(QunManager::kQueryData, {},
                                               {{"groupid", id + 1}, {"smsDownCount", std::string("99")}});
    advance(1s);
    EXPECT_EQ(screen->counters()[0], 12);
}

TEST_F(GroupSettingsTest, AnUpdateAfterTheGroupIsGoneLeavesTheScreenWithoutACrash) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto screen = open(id);
    // Without this check the last comparison of the top controller could pass although the screen
    // had never been on top.
    ASSERT_EQ(topController(), screen);
    ASSERT_TRUE(HVMessageGroupBuzManager().deleteMessageGroupWithID(id, HVMessageGroupBuzManager::kDeleteDismissed));
    settleBackgroundWork();
    HVNotificationCenter::postNotificationName(HVMessageGroupBuzManager::kMsgGroupUpdate, {}, {{"groupid", id}});
    advance(1s);
    EXPECT_NE(topController(), screen);
    // The test's own pointer keeps the screen alive after it has left the stack, so its record can
    // still be read.
    EXPECT_EQ(screen->msgGroup()->msgGroupID, id) << "the old record is kept";
}

TEST_F(GroupSettingsTest, TheNameRowOpensTheEditorOnlyWhereTheUserMayRename) {
    const int64_t id = makeGroup("13700000009", {person(kMobile, "我")});
    for (const bool open_ : {true, false}) {
        SCOPED_TRACE(open_ ? "every member manages" : "managers only");
        const auto screen = open(id, [&](HVModelMessageGroup& group) {
            group.maintainType = open_ ? 0 : 1;
            // The user is no manager in either pass, so maintainType alone decides: 0 allows
            // renaming, 1 does not.
            group.selfIsManager = false;
        });
        EXPECT_EQ(screen->headImage()->isEnabled(), open_);
        // The row takes the tap in both passes; only what opens afterwards differs.
        ASSERT_TRUE(driver().selectRow(*screen->tableView(), {0, 0}));
        advance(1s);
        // The cast gives null when any other screen is on top, so one comparison covers both the
        // opened and the unopened editor.
        const auto editor = std::dynamic_pointer_cast<HVUISettingsTextViewController>(topController());
        EXPECT_EQ(editor != nullptr, open_);
        if (editor) {
            EXPECT_EQ(editor->type(), HVUISettingsTextViewController::kGroupName);
        }
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

}  // namespace
}  // namespace quenta::test
