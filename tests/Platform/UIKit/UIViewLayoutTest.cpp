/*
 * Checks the geometry of views, the order and ownership of their subviews, and when layout runs.
 * The tests build small trees, change a frame, bounds or mark, and compare the result; small
 * subclasses count layout passes or log calls where the outcome cannot be read from the geometry.
 * Autoresizing acts when the superview's size changes, so children have to be added before that
 * resize. Layout is separate: a change only marks a view, and the work is done by a later call to
 * `layoutIfNeeded` on the root.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using UIViewLayoutTest = test::ScreenTest;

// NaN compares unequal even to itself, so the tests compare against the value it is replaced by.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One autoresizing mask and the child frame it must give after the superview has grown.
struct AutoresizeCase {
    unsigned mask;
    Rect expected;
};

// Superview 100 × 100 grows to 180 × 140. The child at (20, 20, 20, 20) has margins 20 | 60 on
// both axes; the 80-point (x) and 40-point (y) growth is shared by the flexible parts in
// proportion to their sizes.
TEST_F(UIViewLayoutTest, AutoresizingMasksFollowTheSuperviewResize) {
    using V = UIView;
    // With left margin and width flexible the parts are 20 and 20, so each takes half of the 80
    // points: x = 60, width = 60. With all three flexible the parts add up to 100, so the left
    // margin and the width each take 80 × 20 / 100 = 16 and become 36. With both margins flexible
    // they share 20 : 60, which moves the child right by 20.
    const AutoresizeCase cases[] = {
        {V::autoresizingNone, makeRect(20, 20, 20, 20)},
        {V::flexibleLeftMargin | V::flexibleTopMargin, makeRect(100, 60, 20, 20)},
        {V::flexibleWidth | V::flexibleHeight, makeRect(20, 20, 100, 60)},
        {V::flexibleRightMargin | V::flexibleBottomMargin, makeRect(20, 20, 20, 20)},
        {V::flexibleLeftMargin | V::flexibleWidth | V::flexibleTopMargin | V::flexibleHeight, makeRect(60, 40, 60, 40)},
        {V::flexibleLeftMargin | V::flexibleRightMargin | V::flexibleTopMargin | V::flexibleBottomMargin,
         makeRect(40, 30, 20, 20)},
        {V::flexibleWidth | V::flexibleRightMargin | V::flexibleHeight | V::flexibleBottomMargin, makeRect(20, 20, 40, 30)},
        {V::flexibleLeftMargin | V::flexibleWidth | V::flexibleRightMargin | V::flexibleTopMargin | V::flexibleHeight |
             V::flexibleBottomMargin,
         makeRect(36, 28, 36, 28)},
        {V::flexibleLeftMargin | V::flexibleHeight, makeRect(100, 20, 20, 60)},
    };
    for (const auto& c : cases) {
        // A new pair for each mask, so that no case starts from the sizes left by the one before.
        auto parent = std::make_shared<UIView>(makeRect(0, 0, 100, 100));
        auto child = std::make_shared<UIView>(makeRect(20, 20, 20, 20));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The child must already be in the parent here, since the rule works from the change
        // between the old size and the new one.
        parent->setFrame(makeRect(0, 0, 180, 140));
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
}

TEST_F(UIViewLayoutTest, AutoresizingEdgeCases) {
    auto parent = std::make_shared<UIView>(makeRect(0, 0, 100, 100));
    auto empty = std::make_shared<UIView>(makeRect(0, 0, 0, 100));  // flexible parts add up to nothing: even split
    empty->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleWidth);
    auto shrinking = std::make_shared<UIView>(makeRect(20, 0, 20, 100));  // would go negative: stops at 0
    shrinking->setAutoresizingMask(UIView::flexibleWidth);
    parent->addSubview(empty);
    parent->addSubview(shrinking);
    // Resizing through the bounds triggers the same rule as resizing through the frame. The 80
    // extra points are split 40 and 40 for `empty`, while `shrinking` grows from 20 to 100 wide.
    parent->setBounds(makeRect(0, 0, 180, 100));
    EXPECT_EQ(empty->frame(), makeRect(40, 0, 40, 100));
    // The superview loses 170 points, more than the 100 that `shrinking` has by now, so its width
    // stops at 0 and its left edge stays at 20.
    parent->setBounds(makeRect(0, 0, 10, 100));
    EXPECT_EQ(shrinking->frame(), makeRect(20, 0, 0, 100));

    auto fixedParent = std::make_shared<UIView>(makeRect(0, 0, 100, 100));
    auto child = std::make_shared<UIView>(makeRect(20, 20, 20, 20));
    child->setAutoresizingMask(UIView::flexibleWidth);
    // The superview's switch overrides the child's mask, which would otherwise widen the child to
    // 220.
    fixedParent->setAutoresizesSubviews(false);
    fixedParent->addSubview(child);
    fixedParent->setFrame(makeRect(0, 0, 300, 300));
    EXPECT_EQ(child->frame(), makeRect(20, 20, 20, 20));
}

// A resize of the superview moves a transformed view's untransformed place by the rule and
// leaves its transform on top: a view slid down by a translation does not drift further.
TEST_F(UIViewLayoutTest, AutoresizingKeepsATransformOnTopOfTheNewPlace) {
    // Centre and bounds size are compared rather than the frame, because the frame of a
    // transformed view includes the transform.
    struct Case {
        unsigned mask;
        AffineTransform transform;
        Point centre;
        Size size;
    };
    // With a flexible width the untransformed place becomes (20, 20, 100, 20), whose centre is
    // (70, 30); the scale of 2 must not leak into either number.
    const Case cases[] = {
        {UIView::autoresizingNone, AffineTransform::translation(0, 100), {30, 30}, {20, 20}},
        {UIView::flexibleWidth, AffineTransform::scale(2, 2), {70, 30}, {100, 20}},
    };
    for (const auto& c : cases) {
        auto parent = std::make_shared<UIView>(makeRect(0, 0, 100, 100));
        auto child = std::make_shared<UIView>(makeRect(20, 20, 20, 20));
        child->setAutoresizingMask(c.mask);
        child->setTransform(c.transform);
        parent->addSubview(child);
        // Growing, shrinking and growing again ends at the size of the first step, so an error
        // that adds up with each resize would show in the result.
        parent->setFrame(makeRect(0, 0, 180, 140));
        parent->setFrame(makeRect(0, 0, 100, 100));
        parent->setFrame(makeRect(0, 0, 180, 140));
        EXPECT_EQ(child->center(), c.centre) << "mask " << c.mask;
        EXPECT_EQ(child->bounds().size, c.size) << "mask " << c.mask;
        EXPECT_EQ(child->transform(), c.transform) << "mask " << c.mask;
    }
}

TEST_F(UIViewLayoutTest, FrameBoundsCentreAndTransformStayConsistent) {
    UIView view(makeRect(10, 20, 100, 50));
    EXPECT_EQ(view.center(), (Point{60, 45}));
    EXPECT_EQ(view.bounds(), makeRect(0, 0, 100, 50));
    view.setTransform(AffineTransform::scale(2, 2));
    // Doubling 100 × 50 about the centre (60, 45) gives 200 × 100 starting at (60 - 100, 45 - 50).
    EXPECT_EQ(view.frame(), makeRect(-40, -5, 200, 100));
    EXPECT_EQ(view.bounds(), makeRect(0, 0, 100, 50));
    view.setTransform(AffineTransform::identity());
    // The new bounds origin (5, 5) shifts only the content. The frame follows from the centre (60,
    // 45) and the size 40 × 10.
    view.setBounds(makeRect(5, 5, 40, 10));
    EXPECT_EQ(view.frame(), makeRect(40, 40, 40, 10));  // the centre stays
}

TEST_F(UIViewLayoutTest, NegativeAndNaNGeometryReadsAsZero) {
    // Each component is cleaned by itself: the valid y of 5 survives next to a NaN x, a negative
    // width and a NaN height.
    UIView view(makeRect(kNaN, 5, -10, kNaN));
    EXPECT_EQ(view.frame(), makeRect(0, 5, 0, 0));
    view.setCenter({kNaN, kNaN});
    EXPECT_EQ(view.center(), (Point{0, 0}));
    view.setAlpha(kNaN);
    EXPECT_EQ(view.alpha(), 0);
    // Alpha is also held to the range 0 to 1, and NaN falls to the lower end.
    view.setAlpha(3);
    EXPECT_EQ(view.alpha(), 1);
}

TEST_F(UIViewLayoutTest, AddingAViewToItselfOrBelowItselfIsRefused) {
    auto top = std::make_shared<UIView>();
    auto middle = std::make_shared<UIView>();
    auto bottom = std::make_shared<UIView>();
    ASSERT_TRUE(top->addSubview(middle));
    ASSERT_TRUE(middle->addSubview(bottom));
    // Refused in turn: the view itself, its grandparent, its parent, and null. A refusal must also
    // leave the existing links as they were, which the superview checks confirm.
    EXPECT_FALSE(top->addSubview(top));
    EXPECT_FALSE(bottom->addSubview(top));
    EXPECT_FALSE(bottom->addSubview(middle));
    EXPECT_FALSE(top->addSubview(nullptr));
    EXPECT_EQ(middle->superview(), top);
    EXPECT_EQ(bottom->superview(), middle);
    EXPECT_EQ(top->superview(), nullptr);
    // No view carries this tag, so the search has to run through the whole tree, and it would not
    // come back if a refused call had closed a loop.
    EXPECT_EQ(top->viewWithTag(42), nullptr);  // no loop in the tree
}

TEST_F(UIViewLayoutTest, SubviewOrderMovesAndReparents) {
    auto parent = std::make_shared<UIView>();
    auto other = std::make_shared<UIView>();
    auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(), c = std::make_shared<UIView>();
    parent->addSubview(a);
    parent->addSubview(b);
    // Index 0 is the back of the stack, and the list is ordered from back to front.
    parent->insertSubviewAtIndex(c, 0);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<UIView>>{c, a, b}));
    parent->bringSubviewToFront(c);
    parent->sendSubviewToBack(b);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<UIView>>{b, a, c}));
    // A view has one superview at a time, so adding it elsewhere also takes it out of the old
    // list.
    other->addSubview(a);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<UIView>>{b, c}));
    EXPECT_EQ(a->superview(), other);
    other->bringSubviewToFront(b);  // not its subview: nothing happens
    EXPECT_EQ(b->superview(), parent);
}

// Counts its layout passes; optionally lays its first subview out to fill it.
class CountingView : public UIView {
public:
    using UIView::UIView;
    int layouts = 0;
    // Off by default, so that plain counting tests do not resize anything during layout.
    bool fillsWithFirstSubview = false;
    void layoutSubviews() override {
        ++layouts;
        // Resizing the child here marks it while its superview is being laid out. The check for an
        // empty list is needed because `front()` on an empty vector is undefined.
        if (fillsWithFirstSubview && !subviews().empty()) subviews().front()->setFrame(bounds());
    }
};

TEST_F(UIViewLayoutTest, LayoutIfNeededLaysOutOnlyMarkedViews) {
    auto root = std::make_shared<CountingView>(makeRect(0, 0, 100, 100));
    auto left = std::make_shared<CountingView>(), right = std::make_shared<CountingView>();
    auto leftLeaf = std::make_shared<CountingView>(), rightLeaf = std::make_shared<CountingView>();
    root->addSubview(left);
    root->addSubview(right);
    left->addSubview(leftLeaf);
    right->addSubview(rightLeaf);
    // New views start out marked, so the first call lays out the whole tree once.
    root->layoutIfNeeded();
    for (const auto* view : {root.get(), left.get(), right.get(), leftLeaf.get(), rightLeaf.get()}) EXPECT_EQ(view->layouts, 1);

    // Only the leaf is marked, yet the call on the root must find it without laying out the views
    // in between.
    rightLeaf->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(rightLeaf->layouts, 2);
    for (const auto* view : {root.get(), left.get(), right.get(), leftLeaf.get()}) EXPECT_EQ(view->layouts, 1);

    root->layoutIfNeeded();  // nothing marked
    EXPECT_EQ(rightLeaf->layouts, 2);

    left->setCenter({30, 30});  // moving does not need a layout, resizing does
    root->layoutIfNeeded();
    EXPECT_EQ(left->layouts, 1);
    left->setFrame(makeRect(0, 0, 50, 50));
    root->layoutIfNeeded();
    EXPECT_EQ(left->layouts, 2);
}

TEST_F(UIViewLayoutTest, ASubviewResizedDuringLayoutIsLaidOutInTheSamePass) {
    auto root = std::make_shared<CountingView>(makeRect(0, 0, 100, 100));
    root->fillsWithFirstSubview = true;
    auto child = std::make_shared<CountingView>(makeRect(0, 0, 10, 10));
    root->addSubview(child);
    root->layoutIfNeeded();
    // The first pass already laid the child out, so the count is cleared to see the second pass
    // alone.
    child->layouts = 0;
    root->setFrame(makeRect(0, 0, 200, 300));
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), makeRect(0, 0, 200, 300));
    EXPECT_EQ(child->layouts, 1);
    EXPECT_FALSE(child->needsLayout());
}

// A view whose layout adds a subview the first time, which marks it for layout again.
class AddingView : public CountingView {
public:
    using CountingView::CountingView;
    // The view is marked again while its own layout is still running. The subview is added just
    // once, so later passes can settle.
    void layoutSubviews() override {
        CountingView::layoutSubviews();
        if (subviews().empty()) addSubview(std::make_shared<UIView>());
    }
};

TEST_F(UIViewLayoutTest, AViewThatAddsASubviewWhileLaidOutIsStillReachedByLaterMarks) {
    auto root = std::make_shared<UIView>(makeRect(0, 0, 100, 100));
    auto adding = std::make_shared<AddingView>(makeRect(0, 0, 50, 50));
    root->addSubview(adding);
    root->layoutIfNeeded();
    // The second call takes up the mark that the first one may have left behind. The count is then
    // read instead of assumed, so the test depends only on the one pass that the later mark must
    // add.
    root->layoutIfNeeded();
    const int settled = adding->layouts;
    adding->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(adding->layouts, settled + 1);
}

class FixedSizeView : public UIView {
public:
    // Ignores the offered size and gives a negative width, which `sizeToFit` must turn into 0
    // while keeping the height of 24.
    Size sizeThatFits(Size) const override { return {-5, 24}; }
};

TEST_F(UIViewLayoutTest, SizeToFitKeepsTheTopLeftCornerAndRefusesNegativeSizes) {
    FixedSizeView view;
    view.setFrame(makeRect(10, 10, 100, 100));
    view.sizeToFit();
    EXPECT_EQ(view.frame(), makeRect(10, 10, 0, 24));
    UIView plain(makeRect(3, 4, 5, 6));
    // Without an override a view answers with its own size, not with the space offered.
    EXPECT_EQ(plain.sizeThatFits({100, 100}), (Size{5, 6}));
}

TEST_F(UIViewLayoutTest, AViewHeldOnlyByItsSuperviewHearsItsRemovalBeforeItIsReleased) {
    struct Watched : UIView {
        // The log is kept by reference, so it has to outlive the view. It is declared before
        // `parent` in the test and is therefore destroyed after it.
        explicit Watched(std::vector<std::string>& log) : log(log) {}
        ~Watched() override { log.push_back("released"); }
        // Relies on `superview()` being already updated when the call comes: null here means the
        // view was removed.
        void didMoveToSuperview() override { log.push_back(superview() ? "added" : "removed"); }
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    auto parent = std::make_shared<UIView>();
    // The temporary pointer is gone after this line, which leaves the parent as the only owner.
    // Removal must keep the view alive until it has been told.
    parent->addSubview(std::make_shared<Watched>(log));
    parent->subviews().back()->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"added", "removed", "released"}));
}

}  // namespace
}  // namespace quenta
