/*
 * Opens the message settings screen in a window and checks its two switches, its notification row
 * and the height of its help text. The cases write through the switches or HVSettings and then
 * open a second screen, so that what it shows has to come from the stored settings and not from
 * the first screen's views.
 */
#include <gtest/gtest.h>

#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/More/HVMessageSettings.h"
#include "tests/support/TallLineMeasurer.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class HVMessageSettingsTest : public test::ScreenTest {
protected:
    // A new settings screen on top of a window, as the "more" tab pushes it.
    std::shared_ptr<HVMessageSettings> open() {
        auto screen = std::make_shared<HVMessageSettings>();
        window->setRootViewController(std::make_shared<UINavigationController>(screen));
        window->makeKeyAndVisible();
        // Moves the test's clock on so that work started by showing the window is done before a
        // case looks at the views.
        advance(1s);
        return screen;
    }
    // Gives null both when no view has the tag and when the tagged view is no switch, which is why
    // the first case asserts the pointers before it uses them.
    static std::shared_ptr<UISwitch> switchWithTag(HVMessageSettings& screen, int tag) {
        return std::dynamic_pointer_cast<UISwitch>(screen.view()->viewWithTag(tag));
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(HVMessageSettingsTest, AFreshInstallationSoundsAndDoesNotVibrateAndAChangeSurvivesARestart) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "提醒设置");
    ASSERT_TRUE(switchWithTag(*screen, HVMessageSettings::kSoundSwitchTag));
    ASSERT_TRUE(switchWithTag(*screen, HVMessageSettings::kShakeSwitchTag));
    EXPECT_TRUE(switchWithTag(*screen, HVMessageSettings::kSoundSwitchTag)->isOn());
    EXPECT_FALSE(switchWithTag(*screen, HVMessageSettings::kShakeSwitchTag)->isOn());

    // Both switches are turned away from their defaults, sound to off and vibration to on, so a
    // second screen that merely showed the defaults again would fail.
    EXPECT_TRUE(driver().tap(*switchWithTag(*screen, HVMessageSettings::kShakeSwitchTag)));
    EXPECT_TRUE(driver().tap(*switchWithTag(*screen, HVMessageSettings::kSoundSwitchTag)));

    UserDefaults::resetStandard();  // the application ends and starts again
    screen = open();
    EXPECT_FALSE(switchWithTag(*screen, HVMessageSettings::kSoundSwitchTag)->isOn());
    EXPECT_TRUE(switchWithTag(*screen, HVMessageSettings::kShakeSwitchTag)->isOn());
    EXPECT_TRUE(HVSettings::globalSwitch(HVSettings::kShakeEnable));
}

TEST_F(HVMessageSettingsTest, TheNotificationRowOnlyReportsThePlatformSetting) {
    // A missing label reads as "(none)", which a failure message tells apart from a label with an
    // empty text.
    auto label = [](HVMessageSettings& screen) {
        auto found =
            std::dynamic_pointer_cast<UILabel>(screen.view()->viewWithTag(HVMessageSettings::kNotificationLabelTag));
        return found ? found->text() : std::string("(none)");
    };
    EXPECT_EQ(label(*open()), "已开启");
    HVSettings::setGlobalSwitch(HVSettings::kPushNotificationEnable, false);
    EXPECT_EQ(label(*open()), "未开启");
    // Opening the screen has not written the switch back to on.
    EXPECT_FALSE(HVSettings::globalSwitch(HVSettings::kPushNotificationEnable));
}

TEST_F(HVMessageSettingsTest, TheHelpTextKeepsAllItsLinesWhereTheFontsLinesAreTall) {
    // The measurer goes in before the screen is built, so that the footer is measured with it. A
    // 12 pt line at 2.2 comes to 26.4 and counts as 26, so two lines need 52.
    TextMeasurer::install(std::make_shared<test::TallLineMeasurer>(2.2));
    auto screen = open();
    const auto table = test::findViews<UITableView>(screen->view()).front();
    const double footer = table->tableDelegate()->heightForFooterInSection(*table, 1);
    EXPECT_EQ(footer, 2 * 26.0) << "both lines of 12 pt, 26 high each, where 50 held one";
    const auto note = table->tableDelegate()->viewForFooterInSection(*table, 1);
    ASSERT_TRUE(note);
    // The view has to be as high as the height the delegate reports for it, or the table's room
    // and the text would disagree.
    EXPECT_EQ(note->frame().size.height, footer);
}

}  // namespace
}  // namespace quenta
