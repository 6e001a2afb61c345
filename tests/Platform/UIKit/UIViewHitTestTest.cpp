/*
 * Checks which view receives a touch and how points and rectangles are carried from one view's
 * coordinates to another's, through transforms, scrolled bounds and separate windows. The fixture
 * builds one small tree that the tests then change in place, which is why the table of hit tests
 * restores it before each case. A conversion climbs from the source view to a common space and
 * then descends into the target by undoing the target's own steps, so it can fail only on the way
 * down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// A window holding a 100 × 100 parent at (10, 10) with two overlapping children: `back` at its
// top-left and `front` (added last) overlapping it from (25, 25).
class UIViewHitTestTest : public test::ScreenTest {
protected:
    UIViewHitTestTest() {
        // The views declared below are already built when this body runs, so it only has to link
        // them.
        window->addSubview(parent);
        parent->addSubview(back);
        parent->addSubview(front);
    }

    std::shared_ptr<UIView> hitInWindow(Point point) { return window->hitTest(point); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UIView> parent = std::make_shared<UIView>(makeRect(10, 10, 100, 100));
    std::shared_ptr<UIView> back = std::make_shared<UIView>(makeRect(0, 0, 50, 50));
    std::shared_ptr<UIView> front = std::make_shared<UIView>(makeRect(25, 25, 50, 50));
};

TEST_F(UIViewHitTestTest, TouchesGoToTheFrontMostVisibleInteractiveView) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Point point;
        std::shared_ptr<UIView> expected;
    };
    // In window coordinates `back` covers (10, 10) to (60, 60) and `front` covers (35, 35) to (85,
    // 85), so (40, 40) lies in both and shows which one is picked. The two alpha cases sit on
    // either side of the limit: 0.01 still takes touches, 0.009 does not.
    const Case cases[] = {
        {"front wins the overlap", [] {}, {40, 40}, front},
        {"only back", [] {}, {15, 15}, back},
        {"parent outside children", [] {}, {100, 20}, parent},
        {"hidden front", [this] { front->setHidden(true); }, {40, 40}, back},
        {"transparent front", [this] { front->setAlpha(0.009); }, {40, 40}, back},
        {"faint but visible front", [this] { front->setAlpha(0.01); }, {40, 40}, front},
        {"front takes no touches", [this] { front->setUserInteractionEnabled(false); }, {40, 40}, back},
        {"parent takes no touches", [this] { parent->setUserInteractionEnabled(false); }, {40, 40}, window},
        {"hidden parent hides its children", [this] { parent->setHidden(true); }, {40, 40}, window},
        // A child sticking out of its parent is not touched outside the parent.
        {"outside the parent", [this] { front->setFrame(makeRect(90, 90, 50, 50)); }, {120, 120}, window},
        {"brought to front", [this] { parent->bringSubviewToFront(back); }, {40, 40}, back},
        // Scaled 2× about its centre (60, 60): window (150, 150) is (95, 95) in the parent.
        {"scaled parent",
         [this] {
             // With `front` left at its usual place, 25 to 75 on both axes, the point (95, 95)
             // would miss it and hit the parent instead.
             parent->setTransform(AffineTransform::scale(2, 2));
             front->setFrame(makeRect(90, 90, 10, 10));
         },
         {150, 150}, front},
        {"collapsed parent is never hit", [this] { parent->setTransform(AffineTransform::scale(0, 0)); }, {60, 60}, window},
        {"outside the window", [] {}, {400, 40}, nullptr},
    };
    for (const auto& c : cases) {
        // The cases share one tree, so whatever an earlier case changed has to be undone before
        // `change` runs. A new case that touches another property needs its reset here too.
        parent->setHidden(false);
        parent->setUserInteractionEnabled(true);
        parent->setTransform({});
        front->setHidden(false);
        front->setAlpha(1);
        front->setUserInteractionEnabled(true);
        front->setFrame(makeRect(25, 25, 50, 50));
        // Undoes the reordering of the "brought to front" case.
        parent->bringSubviewToFront(front);
        c.change();
        EXPECT_EQ(hitInWindow(c.point), c.expected) << c.name;
    }
}

TEST_F(UIViewHitTestTest, ConversionsGoThroughTranslatedAndScaledParents) {
    // The frame is set while the transform is still the identity; the translation then moves the
    // parent's origin from (10, 20) to window (15, 25).
    parent->setFrame(makeRect(10, 20, 100, 100));
    parent->setTransform(AffineTransform::translation(5, 5));
    auto child = std::make_shared<UIView>(makeRect(10, 10, 20, 20));
    child->setTransform(AffineTransform::scale(2, 2));  // about its centre (20, 20) in the parent
    parent->addSubview(child);

    EXPECT_EQ(child->convertPointToView({0, 0}, nullptr), (Point{15, 25}));
    // Doubling about (20, 20) makes the child cover (0, 0) to (40, 40) in the parent, so its
    // corner (20, 20) is (40, 40) there and (55, 65) in the window.
    EXPECT_EQ(child->convertPointToView({20, 20}, window.get()), (Point{55, 65}));
    EXPECT_EQ(child->convertRectToView(makeRect(0, 0, 20, 20), nullptr), makeRect(15, 25, 40, 40));
    EXPECT_EQ(child->convertPointFromView({55, 65}, nullptr), (Point{20, 20}));
    EXPECT_EQ(window->convertRectFromView(makeRect(0, 0, 20, 20), child.get()), makeRect(15, 25, 40, 40));
    // Between branches: `back` sits at the parent's origin, which is window (15, 25).
    EXPECT_EQ(child->convertPointToView({0, 0}, back.get()), (Point{0, 0}));
    // The way down halves distances from the child's centre: x is 10 + (10 - 20) / 2 = 5 and y is
    // 10 + (0 - 20) / 2 = 0.
    EXPECT_EQ(back->convertPointToView({10, 0}, child.get()), (Point{5, 0}));

    parent->setBounds(makeRect(0, 30, 100, 100));  // scrolled: content moves up by 30
    EXPECT_EQ(back->convertPointToView({0, 30}, nullptr), (Point{15, 25}));
}

TEST_F(UIViewHitTestTest, ConversionIntoACollapsedViewIsRefused) {
    // A zero x scale maps a whole row of points onto one, so there is no inverse to lead from the
    // window into the parent's children.
    parent->setTransform(AffineTransform::scale(0, 1));
    EXPECT_EQ(back->convertPointFromView({40, 40}, window.get()), std::nullopt);
    EXPECT_EQ(window->convertRectToView(makeRect(0, 0, 10, 10), front.get()), std::nullopt);
    EXPECT_TRUE(back->convertPointToView({1, 1}, window.get()));  // out of it still works
}

TEST_F(UIViewHitTestTest, WindowsStackByLevelAndTheKeyWindowIsTheLastShown) {
    auto alertWindow = std::make_shared<UIWindow>(makeRect(0, 100, 320, 200));
    alertWindow->setWindowLevel(UIWindow::levelAlert);
    auto alertButton = std::make_shared<UIView>(makeRect(10, 10, 100, 40));
    alertWindow->addSubview(alertButton);

    alertWindow->makeKeyAndVisible();
    window->makeKeyAndVisible();
    // The list runs from back to front: the alert level keeps `alertWindow` last although `window`
    // was shown after it. Being key follows the order of showing instead.
    EXPECT_EQ(UIWindow::windows(), (std::vector<std::shared_ptr<UIWindow>>{window, alertWindow}));
    EXPECT_EQ(UIWindow::keyWindow(), window);
    EXPECT_EQ(UIWindow::hitTestScreen({20, 120}), alertButton);
    EXPECT_EQ(UIWindow::hitTestScreen({20, 105}), alertWindow);  // covers the parent below it
    EXPECT_EQ(UIWindow::hitTestScreen({40, 40}), front);
    EXPECT_EQ(alertButton->convertPointToView({0, 0}, window.get()), (Point{10, 110}));

    alertWindow->close();
    // Screen (20, 105) is (10, 95) in the parent, below both children, so the parent itself
    // answers once the alert window is gone.
    EXPECT_EQ(UIWindow::hitTestScreen({20, 105}), parent);
    EXPECT_EQ(UIWindow::windows().size(), 1u);
    window->close();
    EXPECT_EQ(UIWindow::keyWindow(), nullptr);
}

// A view that makes its parts while it is itself being made, before a shared pointer owns it.
class MadeWithParts : public UIView {
public:
    // `part` is initialised before this body although it is declared after it, so it can be added
    // here.
    MadeWithParts() : UIView(makeRect(10, 200, 100, 40)) { addSubview(part); }
    std::shared_ptr<UIView> part = std::make_shared<UIView>(makeRect(5, 5, 20, 20));
};

TEST_F(UIViewHitTestTest, PartsAddedWhileTheirViewIsMadeKnowItAsTheirSuperview) {
    const auto made = std::make_shared<MadeWithParts>();
    window->addSubview(made);
    EXPECT_EQ(made->part->superview(), made);
    // The part's offset (5, 5) adds to the view's origin (10, 200).
    EXPECT_EQ(made->part->convertPointToView({0, 0}, window.get()), (Point{15, 205}));
    EXPECT_EQ(hitInWindow({20, 210}), made->part);
}

}  // namespace
}  // namespace quenta
