/*
 * Drives the group creation screen and checks its member list, the cells of its table, the
 * creation requests the service received and the screen left on top. A test opens a CreationScreen
 * with some contacts, changes its members through addThroughChooser or the rows' delete controls,
 * and starts the creation; createBodies then gives the request bodies in the order they were sent.
 * The service's handler for 9101 decides whether a creation succeeds, so the paid-size test swaps
 * it and later puts it back. Screens and answers arrive through the main loop, which is why taps
 * are followed by advance or waitFor before anything is checked.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "tests/iPhone/UI/Groups/GroupCreationTest.h"

namespace quenta::test {

// Opens the real chooser by its row but answers in its place: the people go straight to the
// chooser's delegate and no row of the chooser is tapped. A failed ASSERT returns only from this
// helper, so the calling test goes on with its members unchanged.
void GroupCreationTest::addThroughChooser(CreationScreen& screen, const std::vector<std::shared_ptr<HVModelUniversalContacter>>& chosen) {
    ASSERT_TRUE(driver().tap(*screen.addMemberRow()));
    advance(1s);
    const auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
    ASSERT_TRUE(chooser);
    // The selection below goes to whatever delegate the chooser holds; unless that is this screen,
    // the caller's checks of the members would prove nothing.
    ASSERT_EQ(chooser->delegate().get(), &screen);
    chooser->delegate()->contacterSelectDone(chosen, *chooser, chooser->requestType());
    advance(1s);
    EXPECT_EQ(topController().get(), &screen) << "the chooser is popped";
}

namespace {

TEST_F(GroupCreationTest, MembersAreListedOncePerNumberTheFirstKeepingItsPlace) {
    // Four contacts give two members: "无号" has no number and is dropped, and "甲二" repeats
    // 13700000001, so the earlier "甲" stays in front.
    const auto screen = open({contact("甲", "13700000001"), contact("无号", ""), contact("乙", "13700000002"),
                              contact("甲二", "13700000001")});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), "13700000001,13700000002");
    EXPECT_EQ(screen->membersMuArray().front()->name(), "甲");
    EXPECT_FALSE(screen->memberTableView()->isHidden());
    EXPECT_TRUE(screen->doneItem()->isEnabled());

    // The same rule holds against members already listed: "乙二" repeats the number of "乙" and only
    // "丙" is appended, so two members become three.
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
    // This tap only brings up the confirmation. Nobody is removed yet, and the two deletions below
    // still start from three members.
    ASSERT_TRUE(driver().tap(*members.cellForRowAtIndexPath({0, 0})->editingControl()));
    const auto confirm = members.cellForRowAtIndexPath({0, 0})->deleteConfirmationButton();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->currentTitle(), "移除");
    members.setEditing(true, false);  // the confirmation withdrawn; the controls stay

    // Both deletions aim at row 0, because the rows below move up: first "甲" goes, then "乙", and
    // "丙" is left.
    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 0}));
    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 0}));
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), "13700000003");
    // The returning number is appended after "丙"; it does not get its former first place back.
    addThroughChooser(*screen, {contact("甲", "13700000001")});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), "13700000003,13700000001")
        << "a removed number can be added again";

    // Removing the last two members must undo what opening with members set up: the table hides
    // and the done item is disabled again.
    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 0}));
    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 0}));
    EXPECT_TRUE(screen->memberTableView()->isHidden());
    EXPECT_FALSE(screen->doneItem()->isEnabled());
}

// Each change of the members reloads the table, which takes its rows back from its pool: no new cell
// is made for rows already shown, and a row shows only its own person (name, number, badge).
TEST_F(GroupCreationTest, ARefreshTakesTheRowsBackFromThePoolAndEachShowsOnlyItsOwnPerson) {
    // The only registered person starts in row 0 and later returns in the last row, so the badge
    // has to leave one cell and appear in another. A badge left over from reuse would show up in
    // the comparison.
    auto member = std::make_shared<HVModelMessageGroupMember>();
    member->setName("注册");
    member->setLoginName("13700000007");
    member->setRegType(1);
    const auto screen = open({HVModelUniversalContacter::initWithGroupMember(member), contact("", "13700000009"),
                              contact("甲", "13700000001")});
    auto& table = *screen->memberTableView();
    // Each row's texts and whether its registered badge shows.
    using Shown = std::vector<std::pair<std::vector<std::string>, bool>>;
    // Reads the table anew at each call. Hidden and empty labels are left out, so only what a user
    // could see is compared, and a row without a ChosenPersonCell makes the result shorter than
    // expected.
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
    // Three cells for three rows is the base from which the final count of four is measured.
    ASSERT_EQ(made.size(), 3u);
    struct Step {
        const char* name;
        std::function<void()> change;
        Shown rows;
    };
    // The steps build on one another: three rows become two, then four, then three. Only the
    // second step needs more cells than exist, one for its fourth row. The contact without a name
    // shows its number in both places, hence 13700000009 twice.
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
        // Collected after each layout, so a cell made in any step is counted even if a later step
        // puts it back in the pool.
        collect();
    }
    EXPECT_EQ(made.size(), 4u) << "three refreshes made only the cell of the fourth row";
}

// Checks the request as the service received it and then its result on the phone: the conversation
// on top and the group found again by the id the screen was given.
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
    // A missing field and an empty one both pass, since value falls back to the empty string.
    EXPECT_EQ(bodies[0].value("payAccount", ""), "");

    const auto chat = std::dynamic_pointer_cast<HVUIGroupChatDetailController>(topController());
    ASSERT_TRUE(chat);
    ASSERT_TRUE(screen->createGroupID());
    EXPECT_EQ(chat->msgGroup()->msgGroupID, screen->createGroupID());
    // The group is looked up by its id instead of being taken from the chat screen, so the typed
    // name must have reached the stored group too.
    EXPECT_EQ(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(screen->createGroupID())->converGroupName(), "项目组");
}

// Too large for a free group: the offer of paid sizes, the paid request with the size shown, and
// after a second refusal the offer opens on the smallest size again with that size to be sent.
TEST_F(GroupCreationTest, ATooLargeGroupIsOfferedPaidSizesAndTheSizeSentIsTheOneShown) {
    // The listener is there to show that it stays silent: its groups must still be empty at the
    // end.
    const auto listener = std::make_shared<RecordingCreateDelegate>();
    auto screen = std::make_shared<CreationScreen>();
    // Choosing as many people as the free capacity is already too many, so the first start ends in
    // the offer and not in a group.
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
    // The desk's own handler was kept just before this one takes its place, so that the third
    // attempt can meet the real rule again.
    service.on(9101, service::Script::answerState(902, "群币不足"));
    // The type picks the button and the size together: 2 sends a capacity of 100 and 1 sends 50,
    // while the first button stands for 25. After the refusal both the button and the count must
    // fall back to 25, or the offer would show one size and send another.
    screen->selectVIPType(2);
    EXPECT_TRUE(screen->tierButtons()[2]->isSelected());
    EXPECT_FALSE(screen->tierButtons()[0]->isSelected());
    ASSERT_TRUE(driver().pressAlertButton(1));
    // Gives the second request up to ten steps of one second. Waiting for it first keeps the next
    // wait from ending on an alert that was there before the request went out.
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
    // Waits for the tag and not just for an alert, because another offer of sizes would be an
    // alert as well.
    waitFor([&] { return driver().currentAlert() && driver().currentAlert()->tag() == CreationScreen::kPaidSuccessAlertTag; },
            "the paid success");
    // Index 2 is the third request: the free attempt came first, then the refused 100, and now 50.
    EXPECT_EQ(createBodies().at(2)["vipCapacity"], 50);
    EXPECT_EQ(driver().currentAlert()->message(), CreationScreen::kPaidSuccessText);
    ASSERT_TRUE(driver().pressAlertButton(0));
    advance(1s);
    const auto chat = std::dynamic_pointer_cast<HVUIGroupChatDetailController>(topController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->msgGroup()->msgGroupID, screen->createGroupID());
    EXPECT_TRUE(listener->groups.empty()) << "after a paid creation the delegate is not told";
}

// The chooser lies beneath the creation screen. One controller left on the stack means that
// cancelling took both away, not just the upper one.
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
