/*
 * Opens the card of a contact with one mobile number and uses its row's buttons in turn: SMS where
 * the device cannot send text, SMS where it can, then chat. All three steps share one card, so the
 * alert and the composer must each be closed before the next tap.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "tests/iPhone/UI/Contacts/ContacterDetailViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(ContacterDetailViewControllerTest, SmsOpensATintedComposerOrSaysWhyNotWithoutLeavingTheCard) {
    const auto detail = open(store("赵六", {way(1, "13800138000", "手机")}));
    ASSERT_TRUE(driver().tap(*rowButton(*detail, {0, 0}, kSms)));
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), "设备没有短信功能");
    ASSERT_TRUE(driver().pressAlertButton(0));
    advance(1s);
    EXPECT_EQ(top(), detail) << "closing the alert keeps the card";

    // Changed while the card is already open: the same button now has to give another result, so
    // the ability to send must be looked up at the tap.
    MessageComposeViewController::setCanSendText(true);
    ASSERT_TRUE(driver().tap(*rowButton(*detail, {0, 0}, kSms)));
    advance(1s);
    const auto composer = std::dynamic_pointer_cast<MessageComposeViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->recipients(), (std::vector<std::string>{"13800138000"}));
    EXPECT_EQ(composer->barTintColor(), ContactComposers::kBarTint);
    composer->finish(MessageComposeViewController::Result::sent);
    advance(1s);
    EXPECT_FALSE(navigation->presentedViewController());

    ASSERT_TRUE(driver().tap(*rowButton(*detail, {0, 0}, kChat)));
    advance(1s);
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUISingleChatDetailController>(top()));
}

}  // namespace
}  // namespace quenta::test
