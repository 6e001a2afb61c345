#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Chat/ConversationScreens.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "tests/iPhone/UI/Documents/ConferenceScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Screen = HVUICreateAudioConferenceViewController;

std::shared_ptr<HVModelUniversalContacter> contact(const std::string& name, const std::string& mobile) {
    return HVModelUniversalContacter::initWithName(name, mobile);
}

class ConferenceCreationTest : public test::ConferenceScreenFixture {
protected:
    std::shared_ptr<Screen> open(std::vector<std::shared_ptr<HVModelUniversalContacter>> members,
                                 std::optional<int64_t> qunId = std::nullopt) {
        auto screen = std::make_shared<Screen>();
        screen->setArrDefault(std::move(members));
        screen->setQunId(qunId);
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
        return screen;
    }
    // Taps "开始" and runs until an alert or another screen shows.
    void start(Screen& screen) {
        screen.doneBtn()->tap();
        const auto before = topController();
        waitFor([&] { return driver().currentAlert() || topController() != before; }, "the outcome");
        advance(1s);
    }
};

TEST_F(ConferenceCreationTest, MembersAreListedOncePerNumberAndTheUsersOwnEntryCannotBeRemoved) {
    const auto screen = open({contact("群里的我", kMobile), contact("甲", "13700000001"),
                              contact("甲二", "13700000001"), contact("无号", "")});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), std::string(kMobile) + ",13700000001")
        << "the own card is not added a second time";
    EXPECT_EQ(screen->membersMuArray().front()->name(), "群里的我");
    EXPECT_TRUE(screen->doneBtn()->isEnabled());
    EXPECT_EQ(screen->confNameTextField()->text(), "电话会议(" + CoreUtils::getMonthDayStringWithDateEx(dateNow()) + ")");
    EXPECT_EQ(screen->memberTableView()->frame().size.height, 2 * Screen::kMemberRowHeight);

    auto& table = *screen->memberTableView();
    const auto source = table.dataSource();
    EXPECT_FALSE(source->canEditRowAtIndexPath(table, {0, 0})) << "the user stays";
    ASSERT_TRUE(source->canEditRowAtIndexPath(table, {0, 1}));
    source->commitEditingStyle(table, UITableViewCell::EditingStyle::remove, {0, 1});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), kMobile);
    EXPECT_TRUE(screen->doneBtn()->isEnabled()) << "the user alone may start a conference";

    ASSERT_EQ(screen->payAccount().size(), 1u);
    EXPECT_EQ(screen->getSelectedPayAccount()->account, kMobile);
    EXPECT_EQ(HVUISelectableAccount::load().size(), 1u) << "the made account is stored";
}

TEST_F(ConferenceCreationTest, FromAGroupConversationTheConversationShowsWithThePanelOnTop) {
    const int64_t group = sharedGroup({"13700000001"});
    auto chat = ConversationScreens::groupChat(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group), {}, nullptr);
    push(chat);
    const auto screen = open({contact("我", kMobile), contact("甲", "13700000001")}, group);
    driver().typeText(*screen->confNameTextField(), "");
    start(*screen);

    const auto bodies = bodiesOf(15101);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["notifyAll"], Screen::kNotifyBySms);
    const auto& sent = bodies[0]["audioCon"];
    EXPECT_EQ(sent["qunId"], group);
    EXPECT_EQ(sent["type"], 0);
    EXPECT_EQ(sent["startTime"], 0);
    EXPECT_EQ(sent["payAccount"], kMobile);
    ASSERT_EQ(sent["conMemberList"].size(), 2u);
    EXPECT_EQ(sent["conMemberList"][0]["moderator"], 1);
    EXPECT_FALSE(sent["conMemberList"][1].contains("moderator"));

    const auto& stack = navigation->viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[1], chat);
    const auto panel = std::dynamic_pointer_cast<HVUIAudioConferenceControlViewController>(stack[2]);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->conference()->qunId, group);
    EXPECT_TRUE(panel->hidesBottomBarWhenPushed());
}

TEST_F(ConferenceCreationTest, WithoutAKnownGroupThePanelShowsAloneOnTheConversationTab) {
    const auto screen = open({contact("甲", "13700000001")});
    screen->confNameTextField()->setText("");
    screen->smsNoticeSwitch()->setOn(false);
    start(*screen);

    const auto bodies = bodiesOf(15101);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["notifyAll"], Screen::kNotifyNone);
    EXPECT_EQ(bodies[0]["audioCon"]["title"], "");
    const auto& stack = navigation->viewControllers();
    ASSERT_EQ(stack.size(), 2u) << "no conversation without its group";
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIAudioConferenceControlViewController>(stack[1]));
}

TEST_F(ConferenceCreationTest, RefusalsAreExplainedAndTheFormStaysAsItWas) {
    struct Case {
        int64_t code;
        const char* text;
        const char* title;
        std::vector<std::string> buttons;
        const char* shownStart;  // the message begins with it
    };
    const Case cases[] = {
        {9, "余额不足", "", {"取消"}, "余额不足"},
        {901, "会议人数超过上限", "提示", {"知道了"}, "会议人数超过上限\n25人群，资费100群币\n50人群"},
        {902, "需要更大的会议", "提示", {"知道了"}, "需要更大的会议\n"},
        {500, "", "", {"知道了"}, "创建会议失败,请稍后再试!"},
    };
    const auto screen = open({contact("甲", "13700000001")});
    driver().typeText(*screen->confNameTextField(), "x");
    const std::string title = screen->confNameTextField()->text();
    const size_t listed = screen->membersMuArray().size();
    for (const auto& refusal : cases) {
        service.on(15101, service::Script::answerState(refusal.code, refusal.text));
        start(*screen);
        const auto alert = driver().currentAlert();
        ASSERT_TRUE(alert) << refusal.code;
        EXPECT_EQ(alert->title(), refusal.title) << refusal.code;
        EXPECT_EQ(alert->buttonTitles(), refusal.buttons) << refusal.code;
        EXPECT_EQ(alert->message().rfind(refusal.shownStart, 0), 0u) << alert->message();
        if (refusal.code == 901) {
            EXPECT_NE(alert->message().find("请致电"), std::string::npos);
        }
        driver().pressAlertButton(0);
        EXPECT_TRUE(screen->doneBtn()->isEnabled()) << refusal.code;
        EXPECT_TRUE(screen->waitingView()->isHidden()) << refusal.code;
        EXPECT_EQ(screen->confNameTextField()->text(), title);
        EXPECT_EQ(screen->membersMuArray().size(), listed);
    }
    EXPECT_EQ(topController(), screen);

    HVSettings::getInstance()->updateSysStatusLogout();
    screen->doneBtn()->tap();
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), Screen::kOfflineText);
    EXPECT_EQ(bodiesOf(15101).size(), std::size(cases)) << "nothing is sent off line";
}

}  // namespace
}  // namespace quenta
