/*
 * Checks where a picker's selection lands when it is asked for a row out of range, when rows go
 * away, and when a person turns or taps the wheel. The data source and delegate are filled with
 * lambdas over the fixture's fields, so a test sets rows, reloads, and reads in told which rows
 * were reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPickerView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class UIPickerViewTest : public test::ScreenTest {
protected:
    UIPickerViewTest() {
        // Reads rows at each call, so a new count reaches the picker with the next reload.
        source->numberOfRowsInComponent = [this](UIPickerView&, int) { return rows; };
        delegate->viewForRow = [](UIPickerView&, int row, int, std::shared_ptr<UIView>) -> std::shared_ptr<UIView> {
            auto label = std::make_shared<UILabel>(Rect{0, 0, 100, 44});
            label->setText(std::to_string(row));
            return label;
        };
        delegate->didSelectRow = [this](UIPickerView&, int row, int) { told.push_back(row); };
        picker->setDataSource(source);
        picker->setPickerDelegate(delegate);
        window->makeKeyAndVisible();
        window->addSubview(picker);
        picker->reloadAllComponents();
    }

    int rows = 5;
    std::vector<int> told;
    std::shared_ptr<UIPickerViewDataSource> source = std::make_shared<UIPickerViewDataSource>();
    std::shared_ptr<UIPickerViewDelegate> delegate = std::make_shared<UIPickerViewDelegate>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIPickerView> picker = std::make_shared<UIPickerView>(Rect{0, 100, 320, 216});
};

TEST_F(UIPickerViewTest, SelectionStaysInsideTheRowsAndOnlyAPersonsTurnIsTold) {
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Five rows end at index 4, so 9 is held to 4 and -3 to 0; neither reaches told, because code
    // made the choice.
    picker->selectRow(9, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    picker->selectRow(-3, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_TRUE(told.empty());

    picker->turnTo(3, 0);
    EXPECT_EQ(told, std::vector<int>{3});
    // The selected row stands in the middle band.
    EXPECT_DOUBLE_EQ(picker->viewForRow(3, 0)->frame().center().y, picker->bounds().center().y);

    // Fewer rows keep the selection inside them; none leaves nothing to select.
    rows = 2;
    // Row 3 was selected; with two rows left the selection falls back to the last one, 1.
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    rows = 0;
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    // A component that does not exist answers -1 as well.
    EXPECT_EQ(picker->selectedRowInComponent(7), -1);
}

TEST_F(UIPickerViewTest, TappingARowAboveOrBelowTheBandTurnsTheWheelToIt) {
    picker->selectRow(2, 0, false);
    driver().tap(*picker->viewForRow(3, 0));
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    // Row 3 is in the band by now, so row 1 stands two above it; only the row the wheel stops at
    // is told, not row 2 on the way.
    driver().tap(*picker->viewForRow(1, 0));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(told, (std::vector<int>{3, 1}));
}

}  // namespace
}  // namespace quenta
