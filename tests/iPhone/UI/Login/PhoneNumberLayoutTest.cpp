/*
 * Builds the check-code screen once for each of two screen sizes and checks that its number field
 * moves from y 100 to y 140 with x and size unchanged, and keeps the number pad.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class PhoneNumberLayoutTest : public test::ScreenTest {};

TEST_F(PhoneNumberLayoutTest, TheSmallScreenLayoutSitsFortyPointsHigher) {
    const struct {
        Rect screen;
        double fieldY;
    } cases[] = {{{{0, 0}, UIScreen::kSmallScreenSize}, 100}, {{{0, 0}, UIScreen::kTallScreenSize}, 140}};
    for (const auto& c : cases) {
        // The bounds come first, because view() loads the layout for the screen size in force at
        // that moment.
        UIScreen::mainScreen().setBounds(c.screen);
        auto phone = std::make_shared<HVGetCheckCode>();
        phone->view();
        EXPECT_EQ(phone->bellInput()->frame(), (Rect{{119, c.fieldY}, {167, 31}})) << c.screen.size.height;
        EXPECT_EQ(phone->bellInput()->keyboardType, UITextField::KeyboardType::numberPad);
    }
}

}  // namespace
}  // namespace quenta
