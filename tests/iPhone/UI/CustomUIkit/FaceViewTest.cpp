/*
 * Exercises the face picker with a delegate that stands in for a message composer. A tap on a face
 * button goes through the picker to the delegate, which inserts the face's text and takes the
 * focus back. Other tests scroll between the two pages and follow the page indicator, which works
 * in both directions: scrolling moves its dots, and tapping it scrolls.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// A composer that inserts the picked faces into its text view and gives it the focus back.
class Composer : public HVUIFaceViewDelegate {
public:
    std::shared_ptr<UITextView> text = std::make_shared<UITextView>(Rect{0, 0, 320, 40});
    int refocused = 0;

    void insertMsgText(const std::string& face) override { text->insertText(face); }
    void refocusTextView() override {
        ++refocused;
        text->becomeFirstResponder();
    }
};

class FaceViewTest : public test::ScreenTest {
protected:
    // The members below are initialized before this body runs. The text view joins the key window
    // so that it can take the focus.
    FaceViewTest() {
        window->makeKeyAndVisible();
        window->addSubview(composer->text);
        window->addSubview(picker);
        picker->setDelegate(composer);
    }

    // Faces are tagged from 1001 on; an unknown tag gives null.
    std::shared_ptr<UIButton> face(int tag) { return std::dynamic_pointer_cast<UIButton>(picker->viewWithTag(tag)); }
    std::vector<int> tagsOfPage(size_t page) {
        std::vector<int> tags;
        for (const auto& button : picker->myScrollView()->subviews().at(page)->subviews()) tags.push_back(button->tag());
        return tags;
    }
    void scrollTo(double pages) { picker->myScrollView()->setContentOffset(Point{320 * pages, 0}); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<Composer> composer = std::make_shared<Composer>();
    std::shared_ptr<HVUIFaceView> picker = HVUIFaceView::create(Rect{0, 264, 320, 216});
};

TEST_F(FaceViewTest, TwoPagesOfferTheFirstFortyFacesInRowsOfSeven) {
    ASSERT_EQ(picker->myScrollView()->subviews().size(), 2u);
    // Three rows of seven fill the first page with 21 faces, which leaves 19 of the 40 for the
    // second.
    std::vector<int> first(21), second(19);
    std::iota(first.begin(), first.end(), 1001);
    std::iota(second.begin(), second.end(), 1022);
    EXPECT_EQ(tagsOfPage(0), first);
    EXPECT_EQ(tagsOfPage(1), second);
    // Columns are 45.7 wide and rows 47 high, starting at 4, so the rows begin at 4, 51 and 98.
    // Face 1040 is the 19th on its page: 18 = 2 * 7 + 4 puts it in row 2, column 4.
    EXPECT_EQ(face(1001)->frame(), (Rect{0, 4, 45.7, 47}));
    EXPECT_EQ(face(1008)->frame(), (Rect{0, 51, 45.7, 47}));
    EXPECT_EQ(face(1021)->frame().origin.y, 98);
    EXPECT_EQ(face(1040)->frame(), (Rect{4 * 45.7, 98, 45.7, 47}));
    EXPECT_EQ(face(1040)->superview()->frame().origin.x, 320);
    EXPECT_EQ(picker->myScrollView()->frame(), (Rect{0, 28, 320, 188}));
}

TEST_F(FaceViewTest, PickedFacesGoIntoTheComposersTextWhichGetsTheFocusBack) {
    ASSERT_TRUE(driver().tap(*face(1001)));
    EXPECT_EQ(composer->text->text(), "[微笑]");
    EXPECT_EQ(composer->refocused, 1);
    EXPECT_TRUE(composer->text->isFirstResponder());

    // Face 1040 is on the second page and has to be scrolled into view before a tap can reach it.
    scrollTo(1);
    ASSERT_TRUE(driver().tap(*face(1040)));
    EXPECT_EQ(composer->text->text(), "[微笑][飞机]");
}

TEST_F(FaceViewTest, APickerWithoutADelegateSendsNothing) {
    // Only the delegate goes; the text view stays in the window, so its empty text shows that
    // nothing was sent.
    picker->setDelegate({});
    ASSERT_TRUE(driver().tap(*face(1001)));
    EXPECT_EQ(composer->text->text(), "");
}

TEST_F(FaceViewTest, TheIndicatorTurnsPastHalfAPageAndItsSecondDotScrollsThere) {
    auto& dots = *picker->myPageControl();
    // Half of a 320 point page is 160: 0.49 gives 156.8 and stays on page 0, 0.51 gives 163.2 and
    // turns.
    scrollTo(0.49);
    EXPECT_EQ(dots.currentPage(), 0);
    scrollTo(0.51);
    EXPECT_EQ(dots.currentPage(), 1);
    auto dot = [&](size_t page) { return std::static_pointer_cast<UIImageView>(dots.subviews().at(page))->image(); };
    // The current page's dot carries the normal image and the other one the highlighted image.
    EXPECT_EQ(dot(1), dots.imagePageStateNormal());
    EXPECT_EQ(dot(0), dots.imagePageStateHighlighted());

    scrollTo(0);
    ASSERT_TRUE(driver().tap(dots));  // right of the first dot: the next page
    // Gives the scroll time to reach the page before its offset is read.
    advance(1s);
    EXPECT_EQ(picker->myScrollView()->contentOffset().x, 320);
    EXPECT_EQ(dots.currentPage(), 1);
    EXPECT_EQ(dot(1), dots.imagePageStateNormal());
}

TEST_F(FaceViewTest, APageControlWithoutImagesKeepsThePlatformDots) {
    NewPageControl plain(Rect{0, 0, 320, 28});
    plain.setNumberOfPages(3);
    plain.setCurrentPage(2);
    // Changing the page must not assign an image to a dot when none was supplied.
    for (const auto& view : plain.subviews()) EXPECT_EQ(std::static_pointer_cast<UIImageView>(view)->image(), nullptr);
}

}  // namespace
}  // namespace quenta
