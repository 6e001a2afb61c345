/*
 * Drives the about screen, which flips between a first page with the logo and a second page with
 * the contacts, inside a navigation controller in a window. The cases cover the flip there and
 * back, calling and mailing through the platform, and the rights label under a font with tall
 * lines. Whether mail can be sent and which text measurer is installed are shared by the whole
 * process, so a case sets them before the step that reads them.
 */
#include <gtest/gtest.h>

#include "Core/Utils/ServiceAddress.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/More/HVMoreAbout.h"
#include "tests/support/TallLineMeasurer.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class HVMoreAboutTest : public test::ScreenTest {
protected:
    // The screen is pushed over a plain root controller, so leaving it would change the top
    // controller; the flip case relies on this to show that its back button stays on the screen.
    HVMoreAboutTest() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen, false);
        advance(1s);
    }
    // The mail answer is static and outlives a case, so it is put back to false for the cases that
    // follow.
    ~HVMoreAboutTest() override { MailComposeViewController::setCanSendMail(false); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UINavigationController> navigation =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    std::shared_ptr<HVMoreAbout> screen = std::make_shared<HVMoreAbout>();
};

TEST_F(HVMoreAboutTest, ALongPressOnTheLogoFlipsToTheContactsAndTheCustomBackButtonFlipsBack) {
    EXPECT_FALSE(screen->abountV1()->isHidden());
    EXPECT_TRUE(screen->abountV2()->isHidden());
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem(), nullptr);

    // A press of 0.3 s is too short and leaves the first page up, while 0.6 s flips it; the
    // required time lies between the two.
    driver().longPress(*screen->logo(), 0.3);
    EXPECT_TRUE(screen->abountV2()->isHidden());
    driver().longPress(*screen->logo(), 0.6);
    EXPECT_TRUE(screen->abountV1()->isHidden());
    EXPECT_FALSE(screen->abountV2()->isHidden());
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem(), screen->backV1Item());
    // The flip is animated, and the view's layer keeps a record of the transition.
    ASSERT_FALSE(screen->view()->layer().transitions.empty());

    auto back = std::dynamic_pointer_cast<UIButton>(screen->backV1Item()->customView());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentTitle(), "   返回");
    back->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_FALSE(screen->abountV1()->isHidden());
    EXPECT_TRUE(screen->abountV2()->isHidden());
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_EQ(navigation->topViewController(), screen);  // still on the about screen
}

TEST_F(HVMoreAboutTest, TheContactsCallAndMailThroughThePlatform) {
    // Flips without the long press; the contact labels have to be on show before they can be
    // tapped.
    screen->showAbountV2();
    ASSERT_TRUE(driver().tap(*test::findViewWithText(screen->view(), ServiceAddress::kPhone)));
    ASSERT_TRUE(driver().tap(*test::findViewWithText(screen->view(), HVMoreAbout::kServiceMail)));
    EXPECT_EQ(driver().openedURLs(), (std::vector<std::string>{std::string("tel://") + ServiceAddress::kPhone,
                                                               std::string("mailto:") + HVMoreAbout::kServiceMail}));

    // With mail available the screen presents a composer in place of opening a mailto address, so
    // the count of opened addresses is still 2 at the end.
    MailComposeViewController::setCanSendMail(true);
    screen->sendMail();
    auto composer = std::dynamic_pointer_cast<MailComposeViewController>(driver().presented());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{HVMoreAbout::kServiceMail});
    advance(1s);
    // Finishing only reports the result; the composer then has to be dismissed, and the clock
    // moves on to let that end.
    composer->finish(MailComposeViewController::Result::cancelled);
    advance(1s);
    EXPECT_EQ(driver().presented(), nullptr);
    EXPECT_EQ(driver().openedURLs().size(), 2u);
}

TEST_F(HVMoreAboutTest, BothLinesOfTheRightsShowWhereTheFontsLinesAreTall) {
    TextMeasurer::install(std::make_shared<test::TallLineMeasurer>(1.5));
    // The fixture's screen was laid out in the constructor with the earlier measurer, so a new one
    // is built after the tall one is installed.
    auto tall = std::make_shared<HVMoreAbout>();
    tall->view();
    std::shared_ptr<UILabel> rights;
    for (const auto& label : test::findViews<UILabel>(tall->abountV1())) {
        // The rights label is found by its limit of two lines; if several labels had that limit,
        // the last would be taken.
        if (label->numberOfLines() == 2) rights = label;
    }
    ASSERT_TRUE(rights);
    const Rect frame = rights->frame();
    // 14 pt at 1.5 gives 21 a line and 42 for both. With the bottom edge held 40 above the view's
    // end, the label grows upwards and starts 82 above it.
    EXPECT_EQ(frame.size.height, 2 * 21.0) << "two lines of 14 pt, 21 high each";
    EXPECT_EQ(frame.maxY(), tall->view()->bounds().size.height - 40) << "the bottom edge stays";
}

}  // namespace
}  // namespace quenta
