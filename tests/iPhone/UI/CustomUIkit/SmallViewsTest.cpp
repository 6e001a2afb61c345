/*
 * Checks five small controls: a header button, a state bar, a multi-select cell, a list cell and a
 * tinted bar item. Each test builds its control directly, drives it through setters or simulated
 * taps, and reads back texts, frames and alpha values. Tests that tap put the control into a key
 * window first. Tests of positions call layoutSubviews themselves or move the clock on until the
 * slide has ended.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/ListsTableViewCell.h"
#include "iPhone/UI/CustomUIkit/MultiSelectTableCell.h"
#include "iPhone/UI/CustomUIkit/UIBarButtonItem_Tint.h"
#include "iPhone/UI/CustomUIkit/UIButtonHeader.h"
#include "iPhone/UI/CustomUIkit/UIStateBarView.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TemporaryImagesFolder.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// The check mark's pictures: the checked one is 2 pixels wide.
class SmallViewsTest : public test::ScreenTest {
protected:
    SmallViewsTest() {
        // The widths differ so that a test can tell from the bitmap alone which picture the cell
        // is showing.
        images_.addPicture("icon_checked.png", 2);
        images_.addPicture("icon_unchecked.png", 1);
    }

private:
    test::TemporaryImagesFolder images_;
};

TEST_F(SmallViewsTest, HeaderButtonReplacesItsPictureAndNullLeavesNone) {
    auto first = std::make_shared<UIImageView>(), second = std::make_shared<UIImageView>();
    auto button = std::make_shared<UIButtonHeader>(Rect{0, 0, 36, 36});
    button->setHeaderImageView(first);
    button->setHeaderImageView(second);
    // Setting a second picture must also take the first one out of the button, or both would be
    // drawn.
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), button);
    button->setHeaderImageView(nullptr);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(button->headerImageView(), nullptr);
}

TEST_F(SmallViewsTest, StateBarShowsTheOfflineMessageByDefaultAndItsCloseButtonAsksTheDelegate) {
    struct Closer : StateBarModelDelegate {
        void StateClose() override { ++closes; }
        int closes = 0;
    };
    auto closer = std::make_shared<Closer>();
    auto bar = UIStateBarView::create(closer, "");
    // The bar starts hidden, so the test has to show it before the close button can take a tap.
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->onlineMsg()->text(), "您当前处于离线状态");
    EXPECT_EQ(UIStateBarView::create(closer, "网络已断开")->onlineMsg()->text(), "网络已断开");
    // The subviews are compared in order, which in UIKit runs from back to front, so the message
    // label lies in front.
    EXPECT_EQ(bar->subviews(), (std::vector<std::shared_ptr<UIView>>{bar->closeButton(), bar->myImageView(), bar->onlineMsg()}));

    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    window->addSubview(bar);
    bar->setFrame(Rect{0, 20, 320, 37});  // its owner gives it the frame its parts cover
    bar->setHidden(false);
    ASSERT_TRUE(driver().tap(*bar->closeButton()));
    EXPECT_EQ(closer->closes, 1);
}

TEST_F(SmallViewsTest, MultiSelectCellSlidesItsCheckInWhileEditingAndForgetsTheCheckAfter) {
    auto cell = MultiSelectTableCell::create(UITableViewCell::Style::subtitle, "Cell");
    cell->setFrame(Rect{0, 0, 320, 60});
    cell->setChecked(true);
    // The check is set before editing begins, so the cell has to carry that state into the picture
    // it slides in.
    cell->setEditing(true, true);
    // The change is animated, so the position and alpha are read only after a second has passed.
    advance(1s);
    ASSERT_TRUE(cell->checkImageView());
    EXPECT_EQ(cell->checkImageView()->image()->bitmap().width, 2);  // checked
    EXPECT_EQ(cell->backgroundView()->backgroundColor(), UIColor::rgba(223 / 255.0, 230 / 255.0, 250 / 255.0));
    // The y of 30 is half the cell's height of 60, so the check stands centred in the row.
    EXPECT_EQ(cell->checkImageView()->center(), (Point{20.5, 30}));
    EXPECT_EQ(cell->checkImageView()->alpha(), 1);
    EXPECT_EQ(cell->selectionStyle(), UITableViewCell::SelectionStyle::none);

    // This change is not animated, so the results can be read without moving the clock.
    cell->setEditing(false, false);
    EXPECT_FALSE(cell->isChecked());
    EXPECT_EQ(cell->checkImageView()->alpha(), 0);
    // A centre below x = 0 means that the check is parked beyond the left edge, from where the
    // next editing can slide it in.
    EXPECT_LT(cell->checkImageView()->center().x, 0);
    EXPECT_EQ(cell->backgroundView(), nullptr);
}

TEST_F(SmallViewsTest, MultiSelectCellShowsItsUpdateTimeFromTheLayoutAfterTheTextIsSet) {
    auto cell = MultiSelectTableCell::create(UITableViewCell::Style::subtitle, "Cell");
    cell->setFrame(Rect{0, 0, 320, 60});
    cell->setUpdateTimeLabelText("12:30");
    EXPECT_TRUE(cell->updateTimeLabel()->isHidden());  // laid out by the previous, empty text
    // Setting the text does not touch the label's visibility; only a layout pass does, so the test
    // runs one itself.
    cell->layoutSubviews();
    EXPECT_FALSE(cell->updateTimeLabel()->isHidden());
    EXPECT_EQ(cell->updateTimeLabel()->frame(), (Rect{12, 42, 200, 16}));
    EXPECT_EQ(cell->textLabel()->frame(), (Rect{12, 3, 200, 20}));
    EXPECT_EQ(cell->detailTextLabel()->frame(), (Rect{12, 18, 280, 25}));
}

TEST_F(SmallViewsTest, ListCellPlacesItsTextRightOfThePicture) {
    ListsTableViewCell cell(UITableViewCell::Style::defaultStyle, "Cell");
    cell.setFrame(Rect{0, 0, 320, 44});
    cell.layoutSubviews();
    // The text runs from x = 65 to 65 + 190 = 255 and takes the cell's full height of 44.
    EXPECT_EQ(cell.textLabel()->frame(), (Rect{65, 0, 190, 44}));
}

TEST_F(SmallViewsTest, TintedBarItemIsATintedSegmentWhoseTapRunsTheAction) {
    // Declared before the item whose action captures it by reference, so it outlives that action.
    int taps = 0;
    const auto tint = UIColor::rgba(0.8, 0.1, 0.1);
    auto item = UIBarButtonItem_Tint::barButtonItemWithTint(tint, "删除", [&] { ++taps; });
    auto segment = std::dynamic_pointer_cast<UISegmentedControl>(item->customView());
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->titleForSegmentAtIndex(0), "删除");
    EXPECT_EQ(segment->tintColor, tint);
    EXPECT_TRUE(segment->isMomentary());

    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    window->addSubview(segment);
    ASSERT_TRUE(driver().tap(*segment));
    // The second tap hits the same segment and must count too. A segmented control that kept its
    // selection would see no change of value here, which is why the segment has to be momentary.
    ASSERT_TRUE(driver().tap(*segment));
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace quenta
