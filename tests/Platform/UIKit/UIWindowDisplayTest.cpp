/*
 * These tests check which part of the screen is marked for redrawing when views, windows, alerts
 * or sheets change. A change to a view travels up to its window, which keeps one dirty rectangle
 * in screen points; the screen's own mark is read through a static call on UIWindow. Taking a mark
 * also clears it, so the tests take once to discard what the setup marked, make a change, and then
 * look. Reading with dirtyRect or needsDisplay leaves the mark in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class UIWindowDisplayTest : public test::ScreenTest {
protected:
    // Adding the subviews marks the window, and a new window starts out marked as well. Taking
    // that mark here lets a test see just the marks its own changes make.
    UIWindowDisplayTest() {
        window->addSubview(parent);
        parent->addSubview(label);
        parent->addSubview(button);
        window->takeNeedsDisplay();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UIView> parent = std::make_shared<UIView>(makeRect(0, 0, 100, 100));
    std::shared_ptr<UILabel> label = std::make_shared<UILabel>(makeRect(0, 0, 50, 20));
    std::shared_ptr<UIButton> button = std::make_shared<UIButton>(makeRect(0, 50, 50, 20));
};

TEST_F(UIWindowDisplayTest, ChangesAnywhereInTheWindowMarkItForDrawing) {
    EXPECT_TRUE(std::make_shared<UIWindow>(makeRect(0, 0, 1, 1))->needsDisplay());  // never drawn yet
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases run in order on the same views, so their effects pile up. The label is already
    // hidden when its text changes and when it gets a subview, and both must still mark the
    // window. The button has to be selected before the last case takes it out of the tree.
    const Case cases[] = {
        {"frame", [this] { label->setFrame(makeRect(1, 0, 50, 20)); }},
        {"centre", [this] { label->setCenter({30, 30}); }},
        {"bounds", [this] { parent->setBounds(makeRect(0, 10, 100, 100)); }},
        {"transform", [this] { parent->setTransform(AffineTransform::scale(2, 2)); }},
        {"alpha", [this] { label->setAlpha(0.5); }},
        {"hidden", [this] { label->setHidden(true); }},
        {"background", [this] { parent->setBackgroundColor(UIColor::white(1)); }},
        {"label text", [this] { label->setText("x"); }},
        {"button state", [this] { button->setSelected(true); }},
        {"new subview", [this] { label->addSubview(std::make_shared<UIView>()); }},
        {"removed subview", [this] { button->removeFromSuperview(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // The take proves the mark was set and clears it for the next case; the line after it
        // proves that it was cleared.
        EXPECT_TRUE(window->takeNeedsDisplay());
        EXPECT_FALSE(window->needsDisplay());
    }
}

TEST_F(UIWindowDisplayTest, ViewsOutsideTheWindowMarkNothingInIt) {
    auto loose = std::make_shared<UILabel>();
    loose->setText("alone");
    label->removeFromSuperview();
    // Removing the label is itself a change to the window. Without this take, that mark would
    // still be there and the check below could not tell whether the new text had caused it.
    window->takeNeedsDisplay();
    label->setText("gone");
    EXPECT_FALSE(window->needsDisplay());
    EXPECT_FALSE(window->takeNeedsDisplay());
}

// Whether the rectangle holds the other wholly.
bool covers(const Rect& outer, const Rect& inner) {
    // Shared edges count as covered. The tests ask for covering instead of equality where a mark
    // may be larger than the view, for example by the display margin or because it joins two
    // places.
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX() &&
           outer.maxY() >= inner.maxY();
}

TEST_F(UIWindowDisplayTest, AChangeMarksOnlyTheAreaItsViewDrawsOn) {
    // With the window's origin at y 20, the label at 0 to 20 in the window lies at 20 to 40 on the
    // screen, and the button at 50 lies at 70. A mark left in window points would fail the checks
    // below.
    window->setFrame(makeRect(0, 20, 320, 460));  // a window below the status bar: screen points differ
    window->takeNeedsDisplay();
    label->setText("新 new");
    const Rect marked = window->dirtyRect();
    EXPECT_TRUE(covers(marked, makeRect(0, 20, 50, 20))) << "the label, in screen points";
    EXPECT_FALSE(covers(marked, makeRect(0, 70, 50, 20))) << "not the button below it";

    window->takeNeedsDisplay();
    // Both the old and the new place need drawing, the old one to uncover what was behind the
    // button. The new y of 300 becomes 320 on the screen.
    button->setFrame(makeRect(200, 300, 50, 20));
    EXPECT_TRUE(covers(window->dirtyRect(), makeRect(0, 70, 50, 20))) << "where it was";
    EXPECT_TRUE(covers(window->dirtyRect(), makeRect(200, 320, 50, 20))) << "where it is";

    window->takeNeedsDisplay();
    auto spill = std::make_shared<UIView>(makeRect(150, 150, 10, 10));
    label->addSubview(spill);  // outside the label's bounds, and the label does not clip
    window->takeNeedsDisplay();
    // The label goes from origin (0, 0) to (5, 20), and neither place reaches x 150. The spilled
    // view's old area at (150, 170) on the screen can therefore be marked only if the mark takes
    // in subviews beyond the label's bounds.
    label->setCenter({30, 30});
    EXPECT_TRUE(covers(window->dirtyRect(), makeRect(150, 170, 10, 10))) << "an unclipped subview moves along";
    window->takeNeedsDisplay();
    EXPECT_TRUE(window->dirtyRect().size.isEmpty());
}

// A scrolling table under a strip: what changes in the table marks only the table's part of the
// screen, so the strip is not drawn again each frame.
TEST_F(UIWindowDisplayTest, AMarkStaysInsideTheViewsClippingIt) {
    auto strip = std::make_shared<UIView>(makeRect(0, 100, 320, 40));
    auto table = std::make_shared<UIView>(makeRect(0, 140, 320, 200));
    table->setClipsToBounds(true);
    // In the table this row spans y -20 to 24, so on the screen it spans 120 to 164, and the clip
    // leaves 140 to 164. The other row ends at -56, which is above the table altogether.
    auto halfOut = std::make_shared<UIView>(makeRect(0, -20, 320, 44));
    auto wholeOut = std::make_shared<UIView>(makeRect(0, -100, 320, 44));
    auto inside = std::make_shared<UILabel>(makeRect(10, 60, 100, 20));
    window->addSubview(strip);
    window->addSubview(table);
    for (const auto& row : {halfOut, wholeOut}) table->addSubview(row);
    table->addSubview(inside);
    struct Case {
        const char* name;
        std::function<void()> change;
        Rect marked;
    };
    // These areas are compared exactly. The half-out row has the margin at its bottom alone, since
    // the clip cuts it off at the top and the sides, while the label has room for it all round.
    // Scrolling comes last because it shifts the rows: at offset 37 the label would be at y 163
    // instead of 200.
    const Case cases[] = {
        {"a row half scrolled out", [&] { halfOut->setBackgroundColor(UIColor::white(1)); }, makeRect(0, 140, 320, 24 + UIView::kDisplayMargin)},
        {"a row wholly out", [&] { wholeOut->setBackgroundColor(UIColor::white(1)); }, Rect{}},
        {"an unclipped label keeps room for smoothed edges", [&] { inside->setText("新"); },
         makeRect(10, 200, 100, 20).outset(UIView::kDisplayMargin)},
        {"the table scrolled", [&] { table->setBounds(makeRect(0, 37, 320, 200)); }, makeRect(0, 140, 320, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the change because the loop reads with dirtyRect, which does not clear. The
        // first pass also discards the marks from adding the strip and the table.
        window->takeNeedsDisplay();
        c.change();
        const Rect seen = window->dirtyRect();
        EXPECT_EQ(seen, c.marked) << seen.minX() << "," << seen.minY() << " " << seen.size.width << "x" << seen.size.height;
    }
}

TEST_F(UIWindowDisplayTest, TheScreenIsDrawnAgainOnlyWhereSomethingChanged) {
    window->makeKeyAndVisible();
    EXPECT_TRUE(covers(UIWindow::takeScreenDirtyRect(), window->frame())) << "a window shown is drawn whole";
    EXPECT_TRUE(UIWindow::takeScreenDirtyRect().size.isEmpty()) << "nothing changed: nothing to draw";

    label->setHidden(true);
    const Rect changed = UIWindow::takeScreenDirtyRect();
    EXPECT_TRUE(covers(changed, label->frame()));
    // The label is 20 high, so a limit of 40 leaves room for a margin but shuts out the button,
    // which ends at y 70.
    EXPECT_LT(changed.size.height, 40);

    auto front = std::make_shared<UIWindow>(makeRect(0, 200, 320, 100));
    front->makeKeyAndVisible();
    // Discards the mark made by showing the front window, so the next check sees what closing it
    // marks.
    UIWindow::takeScreenDirtyRect();
    front->close();
    EXPECT_TRUE(covers(UIWindow::takeScreenDirtyRect(), front->frame())) << "what it covered shows again";
    front->setBackgroundColor(UIColor::white(1));
    EXPECT_TRUE(UIWindow::takeScreenDirtyRect().size.isEmpty()) << "a closed window draws nothing";
}

TEST_F(UIWindowDisplayTest, AlertsAndSheetsOverTheWindowsMarkTheScreen) {
    window->makeKeyAndVisible();
    UIWindow::takeScreenDirtyRect();
    const Rect screen = UIScreen::mainScreen().bounds();
    auto alert = std::make_shared<UIAlertView>("标题", "", std::weak_ptr<UIAlertViewDelegate>{}, "好", std::vector<std::string>{});
    auto sheet = std::make_shared<UIActionSheet>("", std::weak_ptr<UIActionSheetDelegate>{}, "取消", std::nullopt,
                                                 std::vector<std::string>{"拍照"});
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<Rect()> marked;  // read after the change
    };
    // The cases form one sequence: the alert must be showing before it gets a text field or has
    // its button pressed, and it is gone before the sheet appears. The field's expected place is
    // worked out from the alert's frame, so it is a function called after the change.
    const Case cases[] = {
        {"alert shown", [&] { alert->show(); }, [&] { return screen; }},
        {"text field added to the alert", [&] { alert->addSubview(std::make_shared<UITextField>(makeRect(16, 40, 100, 30))); },
         [&] { return makeRect(alert->frame().minX() + 16, alert->frame().minY() + 40, 100, 30); }},
        {"alert gone", [&] { alert->pressButton(0); }, [&] { return screen; }},
        {"sheet shown", [&] { sheet->showInView(window); }, [&] { return screen; }},
        {"sheet gone", [&] { sheet->pressButton(sheet->cancelButtonIndex()); }, [&] { return screen; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(covers(UIWindow::takeScreenDirtyRect(), c.marked()));
    }
    // The alert was dismissed in the loop above, so changing its colour must not reach the screen.
    alert->setBackgroundColor(UIColor::white(1));
    EXPECT_TRUE(UIWindow::takeScreenDirtyRect().size.isEmpty()) << "an alert not shown marks nothing";
}

}  // namespace
}  // namespace quenta
