/*
 * Pins down the places, texts, fonts and colours of the banner shown while there is no network,
 * and tries its retry button with taps. Each banner is put into a visible window held by the
 * fixture. No connection state takes part: the banner has its texts as soon as it is built, and
 * retrying is left to whoever attaches an action.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVUIStatusBarView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// Shared by the title and the retry button. Channels run from 0 to 1, hence the division.
const UIColor kTextColour = UIColor::rgba(49 / 255.0, 49 / 255.0, 49 / 255.0);

class ConnectionBannerTest : public test::ScreenTest {
protected:
    std::shared_ptr<HVUIStatusBarView> showBanner(double width) {
        window->makeKeyAndVisible();
        auto banner = std::make_shared<HVUIStatusBarView>(makeRect(0, 20, width, 47));
        window->addSubview(banner);
        return banner;
    }

    // 480 wide, so that the 420 wide banner fits as well.
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 480, 568));
};

TEST_F(ConnectionBannerTest, ElementsKeepTheirPlacesAtTheLeftAndOnlyTheBackgroundStretches) {
    // At both widths the button must span 233 to 307; only the background may follow the width.
    for (const double width : {320.0, 420.0}) {
        const auto banner = showBanner(width);
        // The images come in a fixed order, the background first and the icon second, and the
        // check below guards both indexes.
        const auto images = test::findViews<UIImageView>(banner);
        ASSERT_GE(images.size(), 2u);
        const auto& background = images[0];
        EXPECT_EQ(background->frame(), makeRect(0, 0, width, 47)) << width;
        // Caps of 10 keep the left and top edges of the image undistorted while the part behind
        // them stretches.
        EXPECT_EQ(background->image()->leftCapWidth(), 10);
        EXPECT_EQ(background->image()->topCapHeight(), 10);
        EXPECT_EQ(images[1]->frame(), makeRect(15, 9, 11, 25)) << "the icon, " << width;

        const auto& title = banner->titleLabel();
        EXPECT_EQ(title->frame(), makeRect(41, 9, 180, 14));
        EXPECT_EQ(title->text(), "当前网络不可用");
        EXPECT_EQ(title->font(), UIFont::systemFontOfSize(14));
        EXPECT_EQ(title->textColor(), kTextColour);
        const auto& detail = banner->detailLabel();
        EXPECT_EQ(detail->frame(), makeRect(41, 27, 180, 12));
        EXPECT_EQ(detail->text(), "请检查手机网3G络或WiFi网络设置");
        EXPECT_EQ(detail->font(), UIFont::systemFontOfSize(11));
        EXPECT_EQ(detail->textColor(), UIColor::rgba(88 / 255.0, 119 / 255.0, 133 / 255.0));
        const auto& button = banner->detailButton();
        EXPECT_EQ(button->frame(), makeRect(233, 11, 74, 26)) << width;
        EXPECT_EQ(button->currentTitle(), "点击重试");
        EXPECT_EQ(button->titleLabel()->font(), UIFont::systemFontOfSize(12));
        EXPECT_EQ(button->titleColorForState(UIControl::normal), kTextColour);
        EXPECT_TRUE(button->currentBackgroundImage());
        // The window outlives the pass, so the first banner would otherwise remain in it beside
        // the second.
        banner->removeFromSuperview();
    }
}

TEST_F(ConnectionBannerTest, RetryDoesNothingUntilTheOwnerAttachesItsAction) {
    const auto banner = showBanner(320);
    // The tap counts as delivered even though no action is attached yet.
    EXPECT_TRUE(driver().tap(*banner->detailButton()));

    int retries = 0;
    banner->detailButton()->addTarget(this, [&](UIControl&) { ++retries; }, UIControl::touchUpInside);
    EXPECT_TRUE(driver().tap(*banner->detailButton()));
    // Exactly one: the tap made before the action was attached must not be caught up on.
    EXPECT_EQ(retries, 1);
}

}  // namespace
}  // namespace quenta
