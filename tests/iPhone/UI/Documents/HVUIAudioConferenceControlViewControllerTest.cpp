/*
 * Opens the conference control panel on conferences made through the service, and checks rows,
 * bottom bar, header and requests for each role and state. Most tests create a conference, move
 * its members with events, open the panel and then tap. A tap is judged by the body the service
 * received and by what the panel shows once the answer or push has arrived. Command 15103 is the
 * read by id on opening, 15106 acts on a member, 15105 ends a conference and 15101 creates one.
 * The last test checks the member button by itself, without a service.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Documents/HVConferenceMemberControlBtn.h"
#include "iPhone/UI/Documents/HVConferenceStatusLabel.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlTableView.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlTableViewCell.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"
#include "tests/iPhone/UI/Documents/ConferenceScreenFixture.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Buz = HVAudioConferenceBuzManager;
using Cell = HVUIAudioConferenceControlTableViewCell;
using Request = HVAudioConferenceRequest;

// Phones of the other people. The member with kMobile is the signed-in user's own row in these
// tests.
constexpr const char* kAnn = "13800000001";
constexpr const char* kBo = "13800000002";
constexpr const char* kCy = "13800000003";

class ConferenceControlPanelTest : public test::ConferenceScreenFixture {
protected:
    // The conference is set before the push because appearing starts the read by id. The two waits
    // need this order: isRequesting is also false before the request has begun, so the received
    // frame has to come first to prove that it was sent.
    std::shared_ptr<HVUIAudioConferenceControlViewController> open(const std::shared_ptr<HVModelAudioConference>& conference) {
        auto panel = std::make_shared<HVUIAudioConferenceControlViewController>();
        panel->setConference(conference);
        push(panel);
        waitFor([&] { return framesOf(15103) >= 1; }, "the query by id");
        waitFor([&] { return !panel->request()->isRequesting(); }, "its answer");
        settleBackgroundWork();
        return panel;
    }
    // The position in memberList is also the row number in section 0. A phone that isn't listed
    // gives nullptr. Call it again after a change, since a redrawn row may be a different cell.
    std::shared_ptr<Cell> rowOf(const HVUIAudioConferenceControlViewController& panel, const std::string& phone) {
        const auto& members = panel.tableView()->memberList();
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i]->phoneNumber() == phone)
                return std::dynamic_pointer_cast<Cell>(
                    panel.tableView()->cellForRowAtIndexPath({0, static_cast<int>(i)}));
        }
        return nullptr;
    }
    static std::vector<std::string> barTitles(const HVUIAudioConferenceControlViewController& panel) {
        std::vector<std::string> titles;
        // A button without a title adds an empty string, so an unexpected button still makes the
        // comparison with the expected titles fail.
        for (const auto& button : test::findViews<UIButton>(panel.controlPanel())) titles.push_back(button->currentTitle().value_or(""));
        return titles;
    }
    // A view counts as shown only if neither it nor a parent up to and including its table cell is
    // hidden. The walk ends at the cell, so the state of the table or the screen around it has no
    // influence; a control inside a hidden control view is reported as not shown.
    static bool shows(const std::shared_ptr<UIView>& view) {
        for (auto at = view; at; at = at->superview()) {
            if (at->isHidden()) return false;
            if (std::dynamic_pointer_cast<UITableViewCell>(at)) return true;
        }
        return true;
    }
    std::shared_ptr<HVModelAudioConference> running(const std::vector<Person>& people) {
        const auto conference = createConference(people);
        for (const auto& person : people) memberEvent(*conference->conId, person.phone, "MemberEnter");
        // Read again after the events, because the object from createConference was fetched before
        // the members entered.
        return Buz::getConferenceById(conference->conId);
    }
};

TEST_F(ConferenceControlPanelTest, AModeratorSeesEachMemberWithTheControlsOfItsState) {
    const auto conference = createConference({{"我", kMobile, 1}, {"安", kAnn}, {"博", kBo}, {"岑", kCy}});
    const int64_t id = *conference->conId;
    // The four members end up in four situations: the own row, someone in the conference, someone
    // whose call failed and someone still being called.
    memberEvent(id, kMobile, "MemberEnter");
    memberEvent(id, kAnn, "MemberEnter");
    memberEvent(id, kBo, "InviteFailure");  // 岑 is still being called
    const auto panel = open(conference);
    EXPECT_EQ(panel->title(), "周会");

    struct Row {
        const char* phone;
        const char* status;  // nullptr: the state is not shown
        const char* call;    // nullptr: no call button
        const char* kick;    // nullptr: no kick button
        bool mute;
        // Compared only where a kick button is expected, so the 60 in the rows without one is
        // never looked at.
        double kickWidth;
    };
    // The own row offers to step out, with a wider button for the longer title, and has no mute
    // button. A member inside can be kicked or muted. A failed call can be made again, and a
    // running call can be hung up; neither of those rows has anything to kick or mute.
    const Row rows[] = {
        {kMobile, nullptr, nullptr, "溜出去一会儿", false, 120},
        {kAnn, nullptr, nullptr, "踢出", true, 60},
        {kBo, "呼叫失败", "呼入", nullptr, false, 60},
        {kCy, "正在呼叫…", "挂断", nullptr, false, 60},
    };
    for (const auto& row : rows) {
        const auto cell = rowOf(*panel, row.phone);
        ASSERT_TRUE(cell) << row.phone;
        EXPECT_TRUE(shows(cell->moderatorControlView())) << row.phone;
        EXPECT_FALSE(shows(cell->userControlView())) << row.phone;
        // Visibility is checked in both directions, but the text only where the label is expected,
        // because a hidden label's text doesn't matter.
        EXPECT_EQ(shows(cell->statusLabel()), row.status != nullptr) << row.phone;
        if (row.status) {
            EXPECT_EQ(cell->statusLabel()->text(), row.status) << row.phone;
        }
        EXPECT_EQ(shows(cell->callBtn()), row.call != nullptr) << row.phone;
        if (row.call) {
            EXPECT_EQ(cell->callBtn()->currentTitle(), row.call) << row.phone;
        }
        EXPECT_EQ(shows(cell->kickBtn()), row.kick != nullptr) << row.phone;
        if (row.kick) {
            EXPECT_EQ(cell->kickBtn()->currentTitle(), row.kick) << row.phone;
            EXPECT_EQ(cell->kickBtn()->frame().size.width, row.kickWidth) << row.phone;
        }
        EXPECT_EQ(shows(cell->muteBtn()), row.mute) << row.phone;
    }
    EXPECT_FALSE(rowOf(*panel, kMobile)->moderatorMark()->isHidden());
    EXPECT_TRUE(rowOf(*panel, kAnn)->moderatorMark()->isHidden());
    // The comparison covers the order of the buttons as well as their titles.
    EXPECT_EQ(barTitles(*panel), (std::vector<std::string>{"群呼离线成员", "会议终止"}));
    EXPECT_FALSE(panel->addMemberBtn()->isHidden());

    // The moderator steps out: "kick" for the own member id.
    ASSERT_TRUE(driver().tap(*rowOf(*panel, kMobile)->kickBtn()));
    waitForFrames(15106, 1);
    EXPECT_EQ(bodiesOf(15106).back()["opcode"], "kick");
    EXPECT_EQ(bodiesOf(15106).back()["memberId"], memberIdOf(id, kMobile));
}

TEST_F(ConferenceControlPanelTest, AMemberWhoIsSilencedAsksToSpeakAndSeesTheRaisedHand) {
    const auto conference = running({{"主持", kAnn, 1}, {"我", kMobile}});
    // Silenced before the panel opens, so the first drawing already has to offer the request to
    // speak.
    memberEvent(*conference->conId, kMobile, "MemberMuted");
    const auto panel = open(conference);
    const auto own = rowOf(*panel, kMobile);
    EXPECT_FALSE(shows(own->moderatorControlView()));
    EXPECT_TRUE(shows(own->userControlView()));
    EXPECT_EQ(own->handsBtn()->currentTitle(), "申请发言");
    EXPECT_FALSE(own->muteMark()->isHidden());
    EXPECT_TRUE(own->hangsMark()->isHidden());
    EXPECT_FALSE(shows(rowOf(*panel, kAnn)->userControlView())) << "only the own row asks to speak";
    EXPECT_EQ(barTitles(*panel), (std::vector<std::string>{"退出会议"}));
    EXPECT_TRUE(panel->addMemberBtn()->isHidden());

    ASSERT_TRUE(driver().tap(*own->handsBtn()));
    waitForFrames(15106, 1);
    EXPECT_EQ(bodiesOf(15106).back()["opcode"], "handsUp");
    // The row is fetched anew on each try, because the push may redraw it with another cell. The
    // button turns selected through the service's change to the member, so the tap alone isn't
    // what is tested here.
    waitFor([&] { return rowOf(*panel, kMobile)->handsBtn()->isSelected(); }, "the pushed hand");
    const auto raised = rowOf(*panel, kMobile);
    EXPECT_EQ(raised->handsBtn()->currentTitle(), "取消申请");
    EXPECT_FALSE(raised->hangsMark()->isHidden());
    EXPECT_TRUE(raised->hangsMark()->isAnimating());
    // Both marks are visible at once, so the hand has to start to the right of the mute mark and
    // not on top of it.
    EXPECT_GT(raised->hangsMark()->frame().origin.x, raised->muteMark()->frame().maxX());

    // Leaving: "kick" for the own member, and the panel goes.
    ASSERT_TRUE(driver().tap(*test::findViewWithText(panel->controlPanel(), "退出会议")));
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->title(), "确定退出会议吗？");
    ASSERT_TRUE(driver().pressAlertButton(0));
    // The raised hand was the first 15106 request, so leaving is the second.
    waitForFrames(15106, 2);
    EXPECT_EQ(bodiesOf(15106).back()["opcode"], "kick");
    EXPECT_EQ(bodiesOf(15106).back()["memberId"], memberIdOf(*conference->conId, kMobile));
    waitFor([&] { return topController() != panel; }, "the panel to leave");
}

TEST_F(ConferenceControlPanelTest, ARunningConferenceCountsMinutesFromTheStoredTimeAndRestartsOnEachUpdate) {
    const auto conference = running({{"我", kMobile, 1}, {"安", kAnn}});
    auto stored = Buz::getConferenceById(conference->conId);
    // Stored before opening, so the panel is handed a conference that has already run for 89
    // seconds.
    stored->elapse = 89;
    ASSERT_TRUE(Buz::updateConference(*stored));
    const auto panel = open(stored);
    const auto header = panel->tableView()->headerLabel();
    // The service's answer on appearing restarted the count on its own running time (0 s).
    auto announce = [&](int64_t status, int64_t elapse) {
        // Each announcement is a fresh copy, so stored keeps its own status and time, and only the
        // two changed values differ from what the panel knows.
        auto copy = std::make_shared<HVModelAudioConference>(*stored);
        copy->status = status;
        copy->elapse = elapse;
        HVNotificationCenter::postNotificationName(Request::kUpdate, {}, {{"conference", copy}});
        loop().runPending();
    };
    // Minutes are rounded to the nearest, with halves going up: 89 / 60 = 1.48 shows 1, and one
    // second later 90 / 60 = 1.5 shows 2.
    announce(1, 89);
    EXPECT_EQ(header->text(), "会议已进行1分钟, 2人在线") << "89 s";
    advance(1s);
    EXPECT_EQ(header->text(), "会议已进行2分钟, 2人在线") << "90 s";

    announce(3, 120);
    EXPECT_EQ(header->text(), "会议暂停");
    // A timer value of 0 means that none is running. The five seconds below then confirm that no
    // leftover tick replaces the paused text.
    EXPECT_EQ(panel->tableView()->elapseTimer(), 0u);
    advance(5s);
    EXPECT_EQ(header->text(), "会议暂停");

    announce(1, 200);
    // An update replaces the base time and clears the seconds counted so far. Otherwise earlier
    // ticks would be added to the 200: 200 / 60 = 3.33 shows 3, and ten seconds later 210 / 60 =
    // 3.5 shows 4.
    EXPECT_EQ(header->timePassed(), 0);
    EXPECT_EQ(header->text(), "会议已进行3分钟, 2人在线") << "200 s";
    advance(10s);
    EXPECT_EQ(header->text(), "会议已进行4分钟, 2人在线") << "210 s";

    auto other = std::make_shared<HVModelAudioConference>(*stored);
    // The different id is the point here: status 2 marks an ended conference and would change the
    // header if the panel took the update for its own.
    other->conId = *stored->conId + 100;
    other->status = 2;
    HVNotificationCenter::postNotificationName(Request::kUpdate, {}, {{"conference", other}});
    loop().runPending();
    EXPECT_EQ(header->text(), "会议已进行4分钟, 2人在线") << "another conference changes nothing";
}

TEST_F(ConferenceControlPanelTest, APushedMemberChangeRedrawsOnlyThatRowAndAHangUpShowsHangingUp) {
    const auto conference = createConference({{"我", kMobile, 1}, {"安", kAnn}, {"博", kBo}});
    const int64_t id = *conference->conId;
    memberEvent(id, kMobile, "MemberEnter");
    memberEvent(id, kAnn, "MemberEnter");
    const auto panel = open(conference);
    // A copy of the list that keeps the old member objects alive, so comparing pointers later
    // shows which members were replaced and which were left alone.
    const auto before = panel->tableView()->memberList();

    memberEvent(id, kAnn, "MemberMuted");
    const auto after = panel->tableView()->memberList();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Position by position, only the muted member may be a new object. This also fails if the
        // change reorders the rows.
        if (after[i]->phoneNumber() == kAnn)
            EXPECT_NE(after[i], before[i]) << "the changed member is read again";
        else
            EXPECT_EQ(after[i], before[i]) << "other rows are left as they were";
    }
    EXPECT_EQ(rowOf(*panel, kAnn)->muteBtn()->currentTitle(), "发言");
    EXPECT_FALSE(rowOf(*panel, kAnn)->muteMark()->isHidden());

    // Hanging up a member being called: the row says so at once, whatever comes later.
    service.on(15106, service::Script::answerState(0, ""));
    const auto called = rowOf(*panel, kBo);
    ASSERT_EQ(called->callBtn()->currentTitle(), "挂断");
    ASSERT_TRUE(driver().tap(*called->callBtn()));
    waitForFrames(15106, 1);
    EXPECT_EQ(bodiesOf(15106).back()["opcode"], "hangup");
    waitFor([&] { return called->statusLabel()->text() == "挂断中…"; }, "the hanging-up row");
    // Status 5 is what the store holds for a member being hung up, so the state outlasts the cell
    // that shows it.
    EXPECT_EQ(Buz::getConferenceMemberById(memberIdOf(id, kBo))->status(), 5);

    // A refusal keeps the row and says why.
    service.on(15106, service::Script::answerState(7, "成员不在会议中"));
    ASSERT_TRUE(driver().tap(*rowOf(*panel, kAnn)->kickBtn()));
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the alert");
    EXPECT_EQ(driver().currentAlert()->message(), "成员不在会议中");
    EXPECT_EQ(driver().currentAlert()->buttonTitles(), (std::vector<std::string>{"知道了"}));
}

TEST_F(ConferenceControlPanelTest, EndingPopsAndAnEndedConferenceOffersOnlyToCreateItAnew) {
    const auto conference = running({{"我", kMobile, 1}, {"安", kAnn}});
    const int64_t id = *conference->conId;
    const auto panel = open(conference);
    ASSERT_TRUE(driver().tap(*test::findViewWithText(panel->controlPanel(), "会议终止")));
    EXPECT_EQ(driver().currentAlert()->title(), "确定结束会议吗？");
    EXPECT_EQ(driver().currentAlert()->buttonTitles(), (std::vector<std::string>{"是", "否"}));
    // Button 0 is 是, the one that confirms.
    ASSERT_TRUE(driver().pressAlertButton(0));
    waitForFrames(15105, 1);
    EXPECT_EQ(bodiesOf(15105).back()["opcode"], "end");
    waitFor([&] { return topController() != panel; }, "the panel to leave");
    // The panel leaving and the store learning of the end are separate events, so each has its own
    // wait. Without this one the conference could be opened again below while it still counts as
    // running.
    waitFor([&] { return Buz::getConferenceById(id)->status == 2; }, "the pushed end read again");

    const auto ended = open(Buz::getConferenceById(id));
    // Neither the moderator's own row nor the other one may keep controls or a state once the
    // conference is over.
    for (const auto& phone : {kMobile, kAnn}) {
        const auto row = rowOf(*ended, phone);
        EXPECT_FALSE(shows(row->moderatorControlView()) || shows(row->userControlView()) || shows(row->statusLabel()))
            << phone;
    }
    EXPECT_EQ(barTitles(*ended), (std::vector<std::string>{"创建会议"}));
    EXPECT_TRUE(ended->addMemberBtn()->isHidden());

    ASSERT_TRUE(driver().tap(*test::findViewWithText(ended->controlPanel(), "创建会议")));
    EXPECT_EQ(driver().currentAlert()->title(), "确定创建会议吗？");
    ASSERT_TRUE(driver().pressAlertButton(0));
    // Creating the first conference was request 1, so the new one is request 2.
    waitForFrames(15101, 2);
    const auto made = bodiesOf(15101).back()["audioCon"];
    EXPECT_EQ(made["title"], "电话会议(" + CoreUtils::getMonthDayStringWithDateEx(dateNow()) + ")");
    EXPECT_EQ(made["type"], 0);
    EXPECT_EQ(made["payAccount"], kMobile);
    ASSERT_EQ(made["conMemberList"].size(), 2u);
    // The people are carried over but not their old member ids, since the new conference needs
    // members of its own. Only the signed-in user is moderator.
    for (const auto& member : made["conMemberList"]) {
        EXPECT_FALSE(member.contains("id")) << member;
        EXPECT_EQ(member["moderator"], member["phoneNumber"] == kMobile ? 1 : 0) << member;
    }
    waitFor([&] { return topController() != ended; }, "the panel to leave after creating anew");
}

// A failed read by id leaves the bar where it was placed at load: it still has to sit at the
// bottom of the view the screen takes on the screen, under the member list.
TEST_F(ConferenceControlPanelTest, TheBarSitsAtTheBottomEvenWhenTheConferenceCannotBeReadAgain) {
    const auto conference = createConference({{"我", kMobile, 1}, {"安", kAnn}});
    // Set before opening, because the read by id goes out as soon as the panel appears.
    service.on(15103, service::Script::answerState(9, "稍后再试"));
    const auto panel = open(conference);
    EXPECT_EQ(driver().currentAlert()->message(), "稍后再试");
    const Rect bar = panel->controlPanel()->frame();
    // The three checks together leave no gap and no overlap: the bar ends at the bottom edge,
    // spans the full width and begins where the member list ends.
    EXPECT_EQ(bar.maxY(), panel->view()->bounds().size.height);
    EXPECT_EQ(bar.size.width, panel->view()->bounds().size.width);
    EXPECT_EQ(panel->tableView()->frame().maxY(), bar.minY());
    // The buttons come from the conference that was handed in, so they're right even though the
    // read failed.
    EXPECT_EQ(barTitles(*panel), (std::vector<std::string>{"群呼离线成员", "会议终止"}));
}

TEST_F(ConferenceControlPanelTest, SomeoneNotInARunningConferenceJoinsByDiallingOnlyItsDialCharacters) {
    // The signed-in user isn't among the members, which is what makes the panel offer to join. The
    // dial string mixes usable characters with others on purpose.
    const auto conference = createConference({{"主持", kAnn, 1}}, std::nullopt, 0, "4008008800,,1234#&x=1");
    const auto panel = open(conference);
    EXPECT_EQ(barTitles(*panel), (std::vector<std::string>{"加入会议"}));
    ASSERT_TRUE(driver().tap(*test::findViewWithText(panel->controlPanel(), "加入会议")));
    // The commas stay, # is escaped as %23, and &, x and = are dropped. The final 1 is a dial
    // character and stays, so the address ends in %23 followed by 1.
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), "tel:4008008800,,1234%231");
}

TEST(HVConferenceMemberControlBtnTest, ItsLookFollowsOnlyItsSelection) {
    test::ScreenState state;
    HVConferenceMemberControlBtn button({0, 0, 60, 32});
    button.setTitle("呼入", UIControl::normal);
    // A title set for selected and highlighted together counts as the selected title, while the
    // one set for highlighted alone on the next line must leave no trace.
    button.setTitle("挂断", UIControl::selected | UIControl::highlighted);
    button.setTitle("ignored", UIControl::highlighted);
    EXPECT_EQ(button.normalTitle(), "呼入");
    EXPECT_EQ(button.selectTitle(), "挂断");
    EXPECT_EQ(button.currentTitle(), "呼入");
    button.setHighlighted(true);
    EXPECT_EQ(button.currentTitle(), "呼入") << "no look of its own while pressed";
    button.setHighlighted(false);
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "挂断");
    HVConferenceMemberControlBtn plain({0, 0, 60, 32});
    plain.setTitle("踢出", UIControl::normal);
    // Selected without ever getting a selected title, so the button has to fall back to the normal
    // one and not go blank.
    plain.setSelected(true);
    EXPECT_EQ(plain.currentTitle(), "踢出") << "without a selected look the normal one shows";
}

}  // namespace
}  // namespace quenta
