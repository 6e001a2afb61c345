/*
 * Follows both entries of the conversation list's menu from a tap to the screen each one ends at.
 * Each case opens the menu, taps one button and finds the contact chooser on top of the navigation
 * stack. It then answers in the chooser's place by calling the menu with the chosen people and the
 * chooser's own request type, 4 or 7. Time is advanced after each step, so that pushes have
 * settled before the stack is read.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"
#include "tests/iPhone/UI/CustomUIkit/TopPopMenuFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// The conversation list's menu leads through the contact chooser to another area's screens. The
// menu shows in the main window, which comes once the message store is open.
class TopQnMsgMenuRoadTest : public test::TopPopMenuFixture {
protected:
    // Runs in the constructor because GoogleTest builds the fixture before it calls SetUp, so the
    // store is asked for ahead of any set-up done there.
    TopQnMsgMenuRoadTest() { HVDatabaseManager::getInstance(); }
};

TEST_F(TopQnMsgMenuRoadTest, WorkGroupEntryLeadsThroughTheChooserToTheGroupCreationInPlaceOfTheChooser) {
    auto menu = makeMenu<HVUITopQnMsgMenu>();
    menu->toggleMenu();
    // An assertion, since the lines below index both buttons.
    ASSERT_EQ(menu->menuButtons().size(), 2u);
    EXPECT_EQ(menu->menuButtons()[0]->currentTitle(), "工作群");
    EXPECT_EQ(menu->menuButtons()[1]->currentTitle(), "电话会议");
    advance(1s);

    ASSERT_TRUE(driver().tap(*menu->menuButtons()[0]));
    advance(1s);
    auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->requestType(), 4);
    EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
    // Asserted because the answer below goes through this delegate, and a null one would be
    // dereferenced.
    ASSERT_EQ(chooser->delegate(), menu);

    const std::vector chosen{HVModelUniversalContacter::initWithName("甲", "13800000001"),
                             HVModelUniversalContacter::initWithName("乙", "13800000002")};
    chooser->delegate()->contacterSelectDone(chosen, *chooser, chooser->requestType());
    advance(1s);
    // Two screens are the root and the group creation: the chooser has left the stack, so going
    // back does not return to it.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto creation =
        std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(creation);
    EXPECT_EQ(creation->groupMode(), GroupMode::onlineOnly);
    // One joined string checks the numbers, their count and their order together.
    EXPECT_EQ(ContacterMobiles::joined(creation->arrDefault()), "13800000001,13800000002");
    EXPECT_TRUE(creation->hidesBottomBarWhenPushed());
}

TEST_F(TopQnMsgMenuRoadTest, ConferenceEntryPushesTheConferenceCreationAboveTheChooser) {
    auto menu = makeMenu<HVUITopQnMsgMenu>();
    menu->toggleMenu();
    advance(1s);
    ASSERT_TRUE(driver().tap(*menu->menuButtons()[1]));
    advance(1s);
    auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->requestType(), 7);

    menu->contacterSelectDone({HVModelUniversalContacter::initWithName("甲", "13800000001")}, *chooser, chooser->requestType());
    advance(1s);
    // Three screens here: the root at 0, the chooser still at 1 and the conference creation above
    // it.
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(navigation->viewControllers()[1], chooser);
    auto conference =
        std::dynamic_pointer_cast<HVUICreateAudioConferenceViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(conference);
    ASSERT_EQ(conference->arrDefault().size(), 1u);
    EXPECT_EQ(conference->arrDefault()[0]->value(), "13800000001");
    EXPECT_TRUE(conference->hidesBottomBarWhenPushed());
}

}  // namespace
}  // namespace quenta
