/*
 * Checks how a scroll view moves its content offset under a finger, under code and on its own
 * afterwards: bouncing, insets, paging, zooming and scrolling to a rectangle. The driver plays the
 * finger and advance runs the clock, which the settling after a drag and the end of an animated
 * scroll depend on. Each test compares the offset, and where order matters also the list of calls
 * that the recording delegate has kept since the fixture was built.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Records the scroll view's calls with the offset and flags at each.
class RecordingScrollDelegate : public UIScrollViewDelegate {
public:
    void scrollViewDidScroll(UIScrollView& v) override { note("scroll", v); }
    void scrollViewWillBeginDragging(UIScrollView& v) override { note("will drag", v); }
    void scrollViewDidEndDragging(UIScrollView& v, bool decelerate) override {
        note(decelerate ? "end drag, decelerates" : "end drag", v);
    }
    void scrollViewWillBeginDecelerating(UIScrollView& v) override { note("will decelerate", v); }
    void scrollViewDidEndDecelerating(UIScrollView& v) override { note("end decelerating", v); }
    void scrollViewDidEndScrollingAnimation(UIScrollView& v) override { note("end animation", v); }
    // Null until a test sets zoomed, so the other tests have no view to zoom.
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return zoomed; }
    void scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>&, double scale) override {
        calls.push_back("end zooming at " + std::to_string(scale));
    }

    // Builds entries such as "scroll -65 dragging": the vertical offset cut to a whole number,
    // then the flags as they stand during the call. A flag set or cleared too early or too late
    // therefore shows up as a different string.
    void note(const std::string& call, UIScrollView& v) {
        calls.push_back(call + " " + std::to_string(static_cast<int>(v.contentOffset().y)) + (v.isDragging() ? " dragging" : "") +
                        (v.isDecelerating() ? " decelerating" : ""));
    }

    std::vector<std::string> calls;
    std::shared_ptr<UIView> zoomed;
};

class UIScrollViewTest : public test::ScreenTest {
protected:
    UIScrollViewTest() {
        window->makeKeyAndVisible();
        window->addSubview(scrollView);
        scrollView->setDelegate(delegate);
        // Content of 1000 in a view of 400 lets the offset rest between 0 and 600; the numbers in
        // the tests follow from this.
        scrollView->setContentSize({320, 1000});
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UIScrollView> scrollView = std::make_shared<UIScrollView>(makeRect(0, 0, 320, 400));
    std::shared_ptr<RecordingScrollDelegate> delegate = std::make_shared<RecordingScrollDelegate>();
};

TEST_F(UIScrollViewTest, ADragPastTheTopDeceleratesBackInThePhonesOrderOfCalls) {
    driver().drag(*scrollView, {0, -65});
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, -65}));  // bounces: follows the finger
    driver().endDrag(*scrollView);
    EXPECT_TRUE(scrollView->isDecelerating());
    // The way back takes 300 ms: one millisecond earlier the view still decelerates, and at 300
    // the offset is 0 and the end is reported.
    advance(299ms);
    EXPECT_TRUE(scrollView->isDecelerating());
    advance(1ms);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{
                                   "will drag 0 dragging",
                                   "scroll -65 dragging",
                                   "end drag, decelerates -65",
                                   "will decelerate -65 decelerating",
                                   "scroll -65 decelerating",
                                   "scroll 0 decelerating",
                                   "end decelerating 0",
                               }));
}

TEST_F(UIScrollViewTest, OffsetsSettleInsideTheContentAndItsInsets) {
    struct Case {
        const char* name;
        // The insets widen the resting range, which runs from minus the top inset to 600 plus the
        // bottom one. A top inset of 60 lets a drag to -80 rest at -60, and a bottom inset of 50
        // lets one to 700 rest at 650.
        UIEdgeInsets insets;
        bool bounces;
        double dragTo;
        double whileDragging;
        double resting;
    };
    const Case cases[] = {
        {"past the top", {}, true, -80, -80, 0},
        {"past the bottom", {}, true, 700, 700, 600},
        {"inside", {}, true, 300, 300, 300},
        {"a top inset shows above the content", {60, 0, 0, 0}, true, -80, -80, -60},
        {"a bottom inset lets the end go further", {0, 0, 50, 0}, true, 700, 700, 650},
        {"no bounce: held at the ends while dragging", {}, false, -80, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from 0, which lies in the range under all the insets used here, so
        // nothing carries over from the case before.
        scrollView->setContentOffset({0, 0});
        scrollView->setContentInset(c.insets);
        scrollView->setBounces(c.bounces);
        driver().drag(*scrollView, {0, c.dragTo});
        EXPECT_EQ(scrollView->contentOffset().y, c.whileDragging);
        driver().endDrag(*scrollView);
        // Longer than the 300 ms of the way back, so the offset read next is the resting one.
        advance(1s);
        EXPECT_EQ(scrollView->contentOffset().y, c.resting);
        EXPECT_FALSE(scrollView->isDecelerating());
    }
}

// An inset taken away at rest takes the offset it held with it (a refresh header closing); while
// the finger holds the content, the offset stays under it.
TEST_F(UIScrollViewTest, AnInsetTakenAwayAtRestBringsTheOffsetBackInsideTheContent) {
    scrollView->setContentInset({60, 0, 50, 0});
    scrollView->setContentOffset({0, -60});
    scrollView->setContentInset({});
    EXPECT_EQ(scrollView->contentOffset().y, 0) << "the top inset closed";
    // The delegate hears of the shift like any other scroll, although no one scrolled.
    EXPECT_EQ(delegate->calls.back(), "scroll 0");

    scrollView->setContentInset({0, 0, 50, 0});
    scrollView->setContentOffset({0, 650});
    scrollView->setContentInset({});
    EXPECT_EQ(scrollView->contentOffset().y, 600) << "the bottom inset closed";

    scrollView->setContentOffset({0, 300});
    // The new range is -60 to 600, so 300 has no reason to move.
    scrollView->setContentInset({60, 0, 0, 0});
    EXPECT_EQ(scrollView->contentOffset().y, 300) << "an offset inside the range stays";

    // The driver takes the offset to reach, not a distance: from 300 this lands on -80. The inset
    // may vanish during the drag, but the correction has to wait until the finger lifts.
    driver().drag(*scrollView, {0, -80});
    scrollView->setContentInset({});
    EXPECT_EQ(scrollView->contentOffset().y, -80) << "under the finger";
    driver().endDrag(*scrollView);
    advance(1s);
    EXPECT_EQ(scrollView->contentOffset().y, 0);
}

TEST_F(UIScrollViewTest, AShortContentOnlyScrollsWhenItAlwaysBounces) {
    // Content of 100 fits into the view's 400, so there is nothing to scroll to and a drag is not
    // even begun. With the vertical bounce always on, the same drag moves the offset.
    scrollView->setContentSize({320, 100});
    driver().drag(*scrollView, {0, -30});
    EXPECT_EQ(scrollView->contentOffset().y, 0);
    driver().endDrag(*scrollView);
    EXPECT_TRUE(delegate->calls.empty());  // no drag began
    scrollView->setAlwaysBounceVertical(true);
    driver().drag(*scrollView, {0, -30});
    EXPECT_EQ(scrollView->contentOffset().y, -30);
    driver().endDrag(*scrollView);
}

TEST_F(UIScrollViewTest, PagingSettlesOnTheNearestPage) {
    scrollView->setContentSize({640, 1});
    scrollView->setPagingEnabled(true);
    // Two pages of 320 rest at 0 and 320, and the middle between them is 160: a drag to 156.8
    // falls back and one to 163.2 goes on. Drags past either end settle on the first or last page.
    const std::pair<double, double> cases[] = {{0.49 * 320, 0}, {0.51 * 320, 320}, {700, 320}, {-40, 0}, {6, 0}};
    for (const auto& [dragTo, page] : cases) {
        SCOPED_TRACE(dragTo);
        scrollView->setContentOffset({0, 0});
        driver().drag(*scrollView, {dragTo, 0});
        driver().endDrag(*scrollView);
        advance(1s);
        EXPECT_EQ(scrollView->contentOffset(), (Point{page, 0}));
    }
}

TEST_F(UIScrollViewTest, ZoomStaysWithinItsScaleLimits) {
    delegate->zoomed = std::make_shared<UIView>(makeRect(0, 0, 100, 50));
    scrollView->addSubview(delegate->zoomed);
    scrollView->setMinimumZoomScale(0.5);
    scrollView->setMaximumZoomScale(3);
    const std::pair<double, double> cases[] = {{2, 2}, {10, 3}, {0.1, 0.5}, {-1, 0.5}};
    for (const auto& [asked, applied] : cases) {
        SCOPED_TRACE(asked);
        scrollView->setZoomScale(asked);
        EXPECT_EQ(scrollView->zoomScale(), applied);
        // The content size follows the scale that was applied, not the one asked for: asking for
        // 10 applies 3 and gives 300 by 150.
        EXPECT_EQ(scrollView->contentSize(), (Size{100 * applied, 50 * applied}));
        EXPECT_EQ(delegate->zoomed->frame(), makeRect(0, 0, 100 * applied, 50 * applied));
    }
    // NaN compares false with both limits, so a plain clamp could let it through; the scale has to
    // remain a number, here the 0.5 of the last case.
    scrollView->setZoomScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(scrollView->zoomScale(), 0.5);
    // Scaling by 8 goes beyond the maximum, and the delegate must be told the limit of 3 that was
    // reached, not the scale the fingers asked for.
    driver().pinch(*scrollView, 8);
    EXPECT_EQ(delegate->calls.back(), "end zooming at " + std::to_string(3.0));
}

TEST_F(UIScrollViewTest, ADragCancelsTheTouchOfAButtonInTheContent) {
    // The button covers the whole visible area, so the drag has to start on it. Once scrolling
    // takes over, the button gets one cancel and no tap, or every scroll over a button would press
    // it.
    auto button = std::make_shared<UIButton>(makeRect(0, 0, 320, 400));
    scrollView->addSubview(button);
    int taps = 0, cancels = 0;
    button->addTarget(this, [&](UIControl&) { ++taps; }, UIControl::touchUpInside);
    button->addTarget(this, [&](UIControl&) { ++cancels; }, UIControl::touchCancel);
    driver().drag(*scrollView, {0, 100});
    driver().endDrag(*scrollView);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(scrollView->contentOffset().y, 100);
}

TEST_F(UIScrollViewTest, ScrollRectToVisibleMovesAsLittleAsNeeded) {
    // The rectangle ends at 600, and 600 less the view's height of 400 gives 200, the smallest
    // move that shows all of it.
    scrollView->scrollRectToVisible(makeRect(0, 500, 10, 100), false);
    EXPECT_EQ(scrollView->contentOffset().y, 200);
    scrollView->scrollRectToVisible(makeRect(0, 250, 10, 10), true);
    EXPECT_EQ(scrollView->contentOffset().y, 200);  // already visible: no animation either
    scrollView->scrollRectToVisible(makeRect(0, 0, 10, 10), true);
    EXPECT_EQ(scrollView->contentOffset().y, 0);  // the final offset at once
    // The offset jumps at once, but the end of the animation is reported only after 300 ms.
    advance(299ms);
    EXPECT_EQ(delegate->calls.back(), "scroll 0");
    advance(1ms);
    EXPECT_EQ(delegate->calls.back(), "end animation 0");
    // The rectangle runs to 1400, beyond the content, so the offset stops at its maximum of 600.
    scrollView->scrollRectToVisible(makeRect(0, 900, 10, 500), false);
    EXPECT_EQ(scrollView->contentOffset().y, 600);  // never past the content's end
}

}  // namespace
}  // namespace quenta
