#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Shared/ChosenPersonCell.h"
#include "tests/support/SignedInScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using CreationScreen = HVUICreateConversationGroupViewController;

std::shared_ptr<HVModelUniversalContacter> contact(const std::string& name, const std::string& mobile) {
    return HVModelUniversalContacter::initWithName(name, mobile);
}

class RecordingCreateDelegate : public ConversationGroupCreateDelegate {
public:
    void onConversationGroupCreateFinish(const std::shared_ptr<HVModelMessageGroup>& group) override {
        groups.push_back(group);
    }
    std::vector<std::shared_ptr<HVModelMessageGroup>> groups;
};

class GroupCreationTest : public SignedInScreenFixture {
protected:
    std::shared_ptr<CreationScreen> open(std::vector<std::shared_ptr<HVModelUniversalContacter>> members,
                                         GroupMode mode = GroupMode::onlineOnly) {
        auto screen = std::make_shared<CreationScreen>();
        screen->setArrDefault(std::move(members));
        screen->setGroupMode(mode);
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
        return screen;
    }
    std::vector<nlohmann::json> createBodies() const {
        std::vector<nlohmann::json> bodies;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == 9101) bodies.push_back(frame.packet.body);
        }
        return bodies;
    }
    static std::vector<std::string> loginNames(const nlohmann::json& body) {
        std::vector<std::string> names;
        for (const auto& member : body["qunMembers"]) names.push_back(member.value("loginName", ""));
        return names;
    }
    // Taps "开始" and runs until the outcome shows: an alert, another screen on top, or `also`.
    void start(CreationScreen& screen, const std::function<bool()>& also = [] { return false; }) {
        screen.doneItem()->tap();
        const auto before = topController();
        waitFor([&] { return driver().currentAlert() || topController() != before || also(); }, "the outcome");
        advance(1s);
    }
    // Taps the add-members row and answers the chooser it opens.
    void addThroughChooser(CreationScreen& screen, const std::vector<std::shared_ptr<HVModelUniversalContacter>>& chosen) {
        ASSERT_TRUE(driver().tap(*screen.addMemberRow()));
        advance(1s);
        const auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
        ASSERT_TRUE(chooser);
        ASSERT_EQ(chooser->delegate().get(), &screen);
        chooser->delegate()->contacterSelectDone(chosen, *chooser, chooser->requestType());
        advance(1s);
        EXPECT_EQ(topController().get(), &screen) << "the chooser is popped";
    }
    std::string alertMessage() {
        const auto alert = driver().currentAlert();
        return alert ? alert->message() : "<no alert>";
    }
    static std::vector<std::shared_ptr<HVModelUniversalContacter>> people(int count) {
        std::vector<std::shared_ptr<HVModelUniversalContacter>> many;
        for (int i = 0; i < count; ++i) many.push_back(contact("员工" + std::to_string(i), std::to_string(13600000000 + i)));
        return many;
    }
};

TEST_F(GroupCreationTest, MembersAreListedOncePerNumberTheFirstKeepingItsPlace) {
    const auto screen = open({contact("甲", "13700000001"), contact("无号", ""), contact("乙", "13700000002"),
                              contact("甲二", "13700000001")});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), "13700000001,13700000002");
    EXPECT_EQ(screen->membersMuArray().front()->name(), "甲");
    EXPECT_FALSE(screen->memberTableView()->isHidden());
    EXPECT_TRUE(screen->doneItem()->isEnabled());

    addThroughChooser(*screen, {contact("乙二", "13700000002"), contact("丙", "13700000003")});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), "13700000001,13700000002,13700000003");
    screen->addRecipient(nullptr);
    EXPECT_EQ(screen->membersMuArray().size(), 3u) << "nobody added empties nothing";

    // Every member shows the control that removes it, and its confirmation says "移除".
    auto& members = *screen->memberTableView();
    members.layoutIfNeeded();
    for (int row = 0; row < 3; ++row) {
        const auto cell = members.cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->editingControl() && !cell->editingControl()->isHidden()) << row;
    }
    ASSERT_TRUE(driver().tap(*members.cellForRowAtIndexPath({0, 0})->editingControl()));
    const auto confirm = members.cellForRowAtIndexPath({0, 0})->deleteConfirmationButton();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->currentTitle(), "移除");
    members.setEditing(true, false);  // the confirmation withdrawn; the controls stay

    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 0}));
    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 0}));
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), "13700000003");
    addThroughChooser(*screen, {contact("甲", "13700000001")});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), "13700000003,13700000001")
        << "a removed number can be added again";

    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 0}));
    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 0}));
    EXPECT_TRUE(screen->memberTableView()->isHidden());
    EXPECT_FALSE(screen->doneItem()->isEnabled());
}

// A chosen person without a stored name is named by the number, as the member chooser names them.
TEST_F(GroupCreationTest, AMemberWithoutANameIsShownByTheNumber) {
    const auto screen = open({contact("", "13700000009"), contact("甲", "13700000001")});
    screen->memberTableView()->layoutIfNeeded();
    const auto lines = [&](int row) {
        std::vector<std::string> texts;
        const auto cell = screen->memberTableView()->cellForRowAtIndexPath({0, row});
        if (!cell) return texts;
        for (const auto& view : cell->contentView()->subviews())
            if (const auto label = std::dynamic_pointer_cast<UILabel>(view); label && !label->text().empty())
                texts.push_back(label->text());
        return texts;
    };
    EXPECT_EQ(lines(0), (std::vector<std::string>{"13700000009", "13700000009"}));
    EXPECT_EQ(lines(1), (std::vector<std::string>{"甲", "13700000001"}));
}

// Each change of the members reloads the table, which takes its rows back from its pool: no new cell
// is made for rows already shown, and a row shows only its own person (name, number, badge).
TEST_F(GroupCreationTest, ARefreshTakesTheRowsBackFromThePoolAndEachShowsOnlyItsOwnPerson) {
    auto member = std::make_shared<HVModelMessageGroupMember>();
    member->setName("注册");
    member->setLoginName("13700000007");
    member->setRegType(1);
    const auto screen = open({HVModelUniversalContacter::initWithGroupMember(member), contact("", "13700000009"),
                              contact("甲", "13700000001")});
    auto& table = *screen->memberTableView();
    // Each row's texts and whether its registered badge shows.
    using Shown = std::vector<std::pair<std::vector<std::string>, bool>>;
    const auto rows = [&] {
        Shown shown;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            const auto cell = std::dynamic_pointer_cast<ChosenPersonCell>(table.cellForRowAtIndexPath({0, row}));
            if (!cell) continue;
            std::vector<std::string> texts;
            for (const auto& label : findViews<UILabel>(cell))
                if (!label->isHidden() && !label->text().empty()) texts.push_back(label->text());
            shown.emplace_back(texts, !cell->registeredBadge()->isHidden());
        }
        return shown;
    };
    // Every cell the rows have shown, kept alive so that none is counted twice at the same address.
    std::set<std::shared_ptr<UITableViewCell>> made;
    const auto collect = [&] {
        const auto shown = table.visibleCells();
        made.insert(shown.begin(), shown.end());
    };
    table.layoutIfNeeded();
    collect();
    ASSERT_EQ(made.size(), 3u);
    struct Step {
        const char* name;
        std::function<void()> change;
        Shown rows;
    };
    const Step steps[] = {
        {"the registered person removed",
         [&] { ASSERT_TRUE(driver().tapDeleteControl(table, {0, 0})); },
         {{{"13700000009", "13700000009"}, false}, {{"甲", "13700000001"}, false}}},
        {"two added",
         [&] { addThroughChooser(*screen, {contact("乙", "13700000002"), HVModelUniversalContacter::initWithGroupMember(member)}); },
         {{{"13700000009", "13700000009"}, false},
          {{"甲", "13700000001"}, false},
          {{"乙", "13700000002"}, false},
          {{"注册", "13700000007"}, true}}},
        {"the first removed",
         [&] { ASSERT_TRUE(driver().tapDeleteControl(table, {0, 0})); },
         {{{"甲", "13700000001"}, false}, {{"乙", "13700000002"}, false}, {{"注册", "13700000007"}, true}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        table.layoutIfNeeded();
        EXPECT_EQ(rows(), step.rows);
        collect();
    }
    EXPECT_EQ(made.size(), 4u) << "three refreshes made only the cell of the fourth row";
}

TEST_F(GroupCreationTest, StartCreatesTheGroupPaidByTheUserAndOpensItsConversation) {
    const auto screen = open({contact("甲", "13700000001"), contact("乙", "13700000002")});
    driver().typeText(*screen->groupNameTextField(), "项目组");
    start(*screen);

    const auto bodies = createBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["name"], "项目组");
    EXPECT_EQ(loginNames(bodies[0]), (std::vector<std::string>{"13700000001", "13700000002"}));
    EXPECT_EQ(bodies[0]["mode"], 3);
    EXPECT_EQ(bodies[0]["vipFlag"], 0);
    EXPECT_EQ(bodies[0]["accountType"], 0) << "no organisation named: never type 2 with an empty account";
    EXPECT_EQ(bodies[0].value("payAccount", ""), "");

    const auto chat = std::dynamic_pointer_cast<HVUIGroupChatDetailController>(topController());
    ASSERT_TRUE(chat);
    ASSERT_TRUE(screen->createGroupID());
    EXPECT_EQ(chat->msgGroup()->msgGroupID, screen->createGroupID());
    EXPECT_EQ(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(screen->createGroupID())->converGroupName(), "项目组");
}

TEST_F(GroupCreationTest, ADelegateTakesTheStoredGroupAndNoConversationOpens) {
    const auto listener = std::make_shared<RecordingCreateDelegate>();
    auto screen = std::make_shared<CreationScreen>();
    screen->setArrDefault({contact("甲", "13700000001")});
    screen->setDelegate(listener);
    push(screen);
    start(*screen, [&] { return !listener->groups.empty(); });
    ASSERT_TRUE(listener->groups.front());
    EXPECT_EQ(listener->groups.front()->msgGroupID, screen->createGroupID());
    EXPECT_EQ(topController(), screen);
    EXPECT_EQ(createBodies().at(0)["mode"], 0) << "no mode set is sent as 0";
}

// The service's refusals: the buttons are usable again and the user reads why.
TEST_F(GroupCreationTest, RefusalsShowTheServicesTextOrAFallback) {
    struct Case {
        const char* name;
        service::CommandHandler answer;
        std::string message;
        std::vector<std::string> buttons;
        bool silent = false;
    };
    const Case cases[] = {
        {"refused with a text", service::Script::answerState(9, "该号码不能建群"), "该号码不能建群", {"取消"}},
        {"other code", service::Script::answerState(77, "群名称不合法"), "群名称不合法", {"知道了"}},
        {"other code, empty text", service::Script::answerState(78, ""), CreationScreen::kCreateFailedText, {"知道了"}},
        {"no answer", service::Script::silent(), "timeout", {"知道了"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.on(9101, c.answer);
        const auto screen = open({contact("甲", "13700000001")});
        if (c.silent) {
            screen->doneItem()->tap();
            for (int second = 0; second < 120 && !driver().currentAlert(); ++second) {
                advance(1s);
                settleBackgroundWork();
            }
        } else {
            start(*screen);
        }
        const auto alert = driver().currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->buttonTitles(), c.buttons);
        EXPECT_TRUE(screen->doneItem()->isEnabled());
        EXPECT_TRUE(screen->cancelItem()->isEnabled());
        EXPECT_TRUE(screen->waitingView()->isHidden() || !screen->waitingView()->superview());
        EXPECT_EQ(topController(), screen);
        UIAlertView::dismissAll();
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(GroupCreationTest, OfflineOrEmptySendsNothing) {
    const auto screen = open({contact("甲", "13700000001")});
    HVSettings::getInstance()->updateSysStatusLogout();
    screen->createNewGroup();
    EXPECT_EQ(alertMessage(), CreationScreen::kOfflineText);
    advance(5s);
    EXPECT_TRUE(createBodies().empty());
}

// Too large for a free group: the offer of paid sizes, the paid request with the size shown, and
// after a second refusal the offer opens on the smallest size again with that size to be sent.
TEST_F(GroupCreationTest, ATooLargeGroupIsOfferedPaidSizesAndTheSizeSentIsTheOneShown) {
    const auto listener = std::make_shared<RecordingCreateDelegate>();
    auto screen = std::make_shared<CreationScreen>();
    screen->setArrDefault(people(static_cast<int>(service::GroupDesk::kFreeCapacity)));
    screen->setDelegate(listener);
    push(screen);
    start(*screen);
    ASSERT_EQ(driver().currentAlert()->tag(), CreationScreen::kTierAlertTag);
    EXPECT_EQ(driver().currentAlert()->title(), "提示");
    EXPECT_TRUE(findViewWithText(driver().currentAlert(), service::GroupDesk::kOverCapacityText));
    EXPECT_TRUE(screen->tierButtons()[0]->isSelected());
    EXPECT_EQ(screen->membersCount(), 25);

    // A paid size the service still refuses.
    const auto groupDeskCreation = service.handlerOf(9101);
    service.on(9101, service::Script::answerState(902, "群币不足"));
    screen->selectVIPType(2);
    EXPECT_TRUE(screen->tierButtons()[2]->isSelected());
    EXPECT_FALSE(screen->tierButtons()[0]->isSelected());
    ASSERT_TRUE(driver().pressAlertButton(1));
    for (int second = 0; second < 10 && createBodies().size() < 2; ++second) advance(1s);
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the second offer");
    EXPECT_EQ(createBodies().at(1)["vipFlag"], 1);
    EXPECT_EQ(createBodies().at(1)["vipCapacity"], 100);
    EXPECT_TRUE(screen->tierButtons()[0]->isSelected());
    EXPECT_EQ(screen->membersCount(), 25) << "the size sent is the one the offer shows";

    // The service's own rule answers again: 50 is room enough.
    service.on(9101, groupDeskCreation);
    screen->selectVIPType(1);
    ASSERT_TRUE(driver().pressAlertButton(1));
    waitFor([&] { return driver().currentAlert() && driver().currentAlert()->tag() == CreationScreen::kPaidSuccessAlertTag; },
            "the paid success");
    EXPECT_EQ(createBodies().at(2)["vipCapacity"], 50);
    EXPECT_EQ(driver().currentAlert()->message(), CreationScreen::kPaidSuccessText);
    ASSERT_TRUE(driver().pressAlertButton(0));
    advance(1s);
    const auto chat = std::dynamic_pointer_cast<HVUIGroupChatDetailController>(topController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->msgGroup()->msgGroupID, screen->createGroupID());
    EXPECT_TRUE(listener->groups.empty()) << "after a paid creation the delegate is not told";
}

TEST_F(GroupCreationTest, CancelLeavesThroughTheChooserItCameFrom) {
    auto chooser = std::make_shared<HVUIContacterChooseViewController>();
    push(chooser);
    const auto screen = open({contact("甲", "13700000001")});
    screen->cancelItem()->tap();
    advance(1s);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace quenta::test
