/*
 * Checks the view that shows the articles of a link message. The static size methods are compared
 * first, since a bubble reserves its space from them before content exists; then a live view is
 * given contents and its subviews and frame are read back. Setting a content builds one subview
 * per article, and auto-resize fits the height to them.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Shared/HVChatExtendURLViewTest.h"

namespace quenta::test {
namespace {

TEST_F(HVChatExtendURLViewTest, SizesFromTheCountAndFromTheContent) {
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithCount(0), (Size{200, 280}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithCount(1), (Size{200, 280}));
    // Two articles are 120 + 60 = 180 high; none and one share 280, as the count cannot tell how
    // long a single article will be.
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithCount(2), (Size{200, 180}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithContent(*articles({})), (Size{200, 280}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithContent(*articles({article("a"), article("b"), article("c")})),
              (Size{200, 240}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithContent(*articles({article("a")})), (Size{200, 210.5}));
    // One line of 15.5 pt is 19 points high with the deterministic metric.
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithContent(*articles({article("a", std::string("摘要"))})),
              (Size{200, 229.5}));
}

TEST_F(HVChatExtendURLViewTest, AnotherContentRebuildsTheArticlesAndAutoResizeTakesTheirHeight) {
    // The initial height of 250 fits no content used here, so a correct frame shows that
    // auto-resize acted. Origin and width stay.
    auto view = std::make_shared<HVChatExtendURLView>(Rect{13, 20, 200, 250});
    view->setAutoResize(true);
    const auto three = articles({article("头条"), article("二"), article("三")});
    view->setContent(three);
    EXPECT_EQ(view->frame(), (Rect{13, 20, 200, 240}));
    ASSERT_EQ(view->subviews().size(), 3u);
    EXPECT_EQ(view->subviews()[1]->frame(), (Rect{0, 120, 200, 60}));
    EXPECT_EQ(view->subviews()[2]->frame(), (Rect{0, 180, 200, 60}));
    // The headline's bold caption keeps its place over the picture through the picture's layouts.
    const auto headlines = findViews<HVUIImageControl>(view->subviews().front());
    ASSERT_FALSE(headlines.empty());
    // Without this mark layoutIfNeeded would have nothing to do.
    headlines.front()->setNeedsLayout();
    headlines.front()->layoutIfNeeded();
    EXPECT_EQ(headlines.front()->imageText()->frame(), (Rect{5, 75, 180, 35}));
    const auto first = view->subviews().front();
    // Setting the same content object again keeps the existing subviews.
    view->setContent(three);
    EXPECT_EQ(view->subviews().front(), first);

    view->setContent(articles({article("一篇")}));
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->frame().size, (Size{200, 210.5}));
    EXPECT_TRUE(test::findViewWithText(view, "查看全文"));
}

}  // namespace
}  // namespace quenta::test
