/*
 * Checks the layout of the tip shown in an empty list: a label of two lines above a picture that
 * stays centred when the list changes width, and a label that grows with taller fonts.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "tests/support/TallLineMeasurer.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class HVUINoDataTipViewTest : public test::ScreenTest {};

TEST_F(HVUINoDataTipViewTest, TheTipStandsAboveACentredPictureThatFollowsItsList) {
    auto list = std::make_shared<UIView>(Rect{{0, 0}, {320, 400}});
    auto tip = std::make_shared<HVUINoDataTipView>(list->bounds());
    list->addSubview(tip);
    tip->setTipText("暂无数据\n请稍后再试");
    EXPECT_EQ(tip->tipLabel()->text(), "暂无数据\n请稍后再试");
    EXPECT_EQ(tip->tipLabel()->numberOfLines(), 2);
    EXPECT_EQ(tip->tipLabel()->frame(), (Rect{{0, 17}, {320, 30}}));
    // Centred across the list: (320 - 155) / 2 = 82.5.
    EXPECT_EQ(tip->pictureView()->frame(), (Rect{{82.5, 155}, {155, 128}}));

    // Only the list is resized. The tip and its label must follow to 480, while the picture keeps
    // its size and moves its centre to 240.
    list->setFrame({{0, 0}, {480, 400}});
    EXPECT_EQ(tip->frame().size.width, 480);
    EXPECT_EQ(tip->tipLabel()->frame().size.width, 480);
    EXPECT_EQ(tip->pictureView()->frame().size, (Size{155, 128}));
    EXPECT_NEAR(tip->pictureView()->frame().center().x, 240, 0.01);
}

TEST_F(HVUINoDataTipViewTest, TheTipKeepsItsTwoLinesWhereTheFontsLinesAreHigh) {
    // Installed before the tip is made, so the label is laid out with the taller lines. The two
    // lines then need 36, more than the 30 that the label has in the case above.
    TextMeasurer::install(std::make_shared<test::TallLineMeasurer>(1.5));
    auto tip = std::make_shared<HVUINoDataTipView>(Rect{{0, 0}, {320, 400}});
    tip->setTipText("下拉刷新数据\n暂无数据");
    const auto& label = *tip->tipLabel();
    EXPECT_EQ(TextMeasurer::current().measure(label.text(), label.font(), label.bounds().size, label.lineBreakMode()).height,
              36)
        << "both lines fit the label";
    EXPECT_EQ(label.frame().origin.y, 17);
}

}  // namespace
}  // namespace quenta
