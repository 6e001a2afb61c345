/*
 * Checks how the group creation screen draws its members, whom it tells about a new group, how it
 * reports a refusal and that it sends nothing while logged out. Most cases push the screen with
 * open() and let start() tap the button and wait for an outcome. The handler set for command 9101
 * decides that outcome, and createBodies() shows what the service received.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Groups/GroupCreationTest.h"

namespace quenta::test {
namespace {

// A chosen person without a stored name is named by the number, as the member chooser names them.
TEST_F(GroupCreationTest, AMemberWithoutANameIsShownByTheNumber) {
    const auto screen = open({contact("", "13700000009"), contact("甲", "13700000001")});
    screen->memberTableView()->layoutIfNeeded();
    // Gathers the non-empty label texts of a row in subview order. A row without a cell gives an
    // empty list, so the comparison fails instead of a null cell being dereferenced.
    const auto lines = [&](int row) {
        std::vector<std::string> texts;
        const auto cell = screen->memberTableView()->cellForRowAtIndexPath({0, row});
        if (!cell) return texts;
        for (const auto& view : cell->contentView()->subviews())
            if (const auto label = std::dynamic_pointer_cast<UILabel>(view); label && !label->text().empty())
                texts.push_back(label->text());
        return texts;
    };
    // The number stands twice: once in place of the name and once as the number itself.
    EXPECT_EQ(lines(0), (std::vector<std::string>{"13700000009", "13700000009"}));
    EXPECT_EQ(lines(1), (std::vector<std::string>{"甲", "13700000001"}));
}

TEST_F(GroupCreationTest, ADelegateTakesTheStoredGroupAndNoConversationOpens) {
    const auto listener = std::make_shared<RecordingCreateDelegate>();
    // Built by hand because open() always sets a mode, while the last check needs a screen on
    // which none was set.
    auto screen = std::make_shared<CreationScreen>();
    screen->setArrDefault({contact("甲", "13700000001")});
    screen->setDelegate(listener);
    push(screen);
    // With a delegate, success brings neither an alert nor a new screen, so the recorded group has
    // to end the wait.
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
            // No answer will come, so time moves in steps of one second, at most 120, with
            // background work settled after each. The loop stops at the first alert.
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
        // The alert must go before the next case: start() ends as soon as it sees one, so a
        // leftover would pass for the new outcome.
        UIAlertView::dismissAll();
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(GroupCreationTest, OfflineOrEmptySendsNothing) {
    const auto screen = open({contact("甲", "13700000001")});
    // The logout comes after the screen is open, so the check has to happen when the group is
    // created.
    HVSettings::getInstance()->updateSysStatusLogout();
    screen->createNewGroup();
    EXPECT_EQ(alertMessage(), CreationScreen::kOfflineText);
    // Leaves time for a request to go out before none is expected.
    advance(5s);
    EXPECT_TRUE(createBodies().empty());
}

}  // namespace
}  // namespace quenta::test
