/*
 * Checks the pull-to-refresh header, the load-more footer and the refresh button by dragging a
 * real scroll view. A drag or release reaches the list's delegate, which hands it to header and
 * footer; they ask the same owner whether it is loading and tell it when a refresh is triggered.
 * The owner never ends a load by itself, so a test has to report the end to the header or footer
 * to get back to the normal state. Distances are content offsets in points, negative above the
 * first row.
 */
#include <gtest/gtest.h>

#include "Core/Utils/DeviceFacts.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshButton.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// A list's owner as the screens write it: it forwards its scroll events to its header and footer
// and answers their questions.
class ListOwner : public UIScrollViewDelegate,
                  public PLRRefreshTableHeaderDelegate,
                  public HVUIRefreshFooterViewDelegate {
public:
    // Both are null until the fixture sets them, hence the checks in the scroll callbacks.
    std::shared_ptr<PLRRefreshTableHeaderView> header;
    std::shared_ptr<HVUIRefreshFooterView> footer;
    // One flag answers for the header and the footer. A trigger does not set it, so tests that
    // need a busy owner set it by hand.
    bool loading = false;
    int reloads = 0;
    int loadsOfMore = 0;
    std::optional<Date> lastUpdated;
    std::string statusAtTrigger;

    void scrollViewDidScroll(UIScrollView& view) override {
        if (header) header->plrRefreshScrollViewDidScroll(view);
        if (footer) footer->refreshScrollViewDidScroll(view);
    }
    void scrollViewDidEndDragging(UIScrollView& view, bool) override {
        if (header) header->plrRefreshScrollViewDidEndDragging(view);
        if (footer) footer->refreshScrollViewDidEndDragging(view);
    }
    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& view) override {
        ++reloads;
        statusAtTrigger = view.statusLabel()->text();
    }
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) override { return loading; }
    std::optional<Date> plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView&) override {
        return lastUpdated;
    }
    void refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView&) override { ++loadsOfMore; }
    bool refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView&) override { return loading; }
    // Has to match the height of the list in the fixture, as the footer works out the visible
    // bottom from the owner's answer.
    double tableViewFrameHeight() override { return 400; }
};

// A list 400 high over 1,000 points of content, shown in a window, with the header above its
// first row and the footer below its last.
class RefreshViewsTest : public test::ScreenTest {
protected:
    RefreshViewsTest() {
        window->makeKeyAndVisible();
        window->addSubview(list);
        list->setContentSize(Size{320, 1000});
        list->setDelegate(owner);
        // At y -65 with a height of 65 the header ends exactly where the first row begins, so it
        // is out of sight at offset 0.
        owner->header = PLRRefreshTableHeaderView::create(Rect{0, -65, 320, 65}, "下拉刷新");
        owner->header->setDelegate(owner);
        list->addSubview(owner->header);
        // The footer starts at 1000, the end of the content, so at offset 0 it lies 600 points
        // below the visible part.
        owner->footer = HVUIRefreshFooterView::create(Rect{0, 1000, 320, 50});
        owner->footer->setDelegate(owner);
        list->addSubview(owner->footer);
    }

    PLRRefreshTableHeaderView& header() { return *owner->header; }
    HVUIRefreshFooterView& footer() { return *owner->footer; }
    // The value is the offset the list is dragged to, not a distance from where it was, so a
    // second call replaces the first pull.
    void pullTo(double y) { driver().drag(*list, Point{0, y}); }
    void letGo() { driver().endDrag(*list); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIScrollView> list = std::make_shared<UIScrollView>(Rect{0, 0, 320, 400});
    std::shared_ptr<ListOwner> owner = std::make_shared<ListOwner>();
};

TEST_F(RefreshViewsTest, HeaderGoesFromNormalToPullingToLoadingAndBackFromScrollEvents) {
    EXPECT_EQ(header().state(), RefreshState::normal);
    EXPECT_EQ(header().statusLabel()->text(), "下拉刷新");

    pullTo(-80);
    EXPECT_EQ(header().state(), RefreshState::pulling);
    EXPECT_EQ(header().statusLabel()->text(), "松开即可获取更多...");
    EXPECT_FALSE(header().arrowView()->transform().isIdentity());
    // Going back to -30 without letting go undoes the pull: the arrow turns back and nothing is
    // triggered.
    pullTo(-30);
    EXPECT_EQ(header().state(), RefreshState::normal);
    EXPECT_TRUE(header().arrowView()->transform().isIdentity());

    pullTo(-80);
    letGo();
    EXPECT_EQ(owner->reloads, 1);
    EXPECT_EQ(header().state(), RefreshState::loading);
    EXPECT_EQ(header().statusLabel()->text(), "数据获取中...");
    EXPECT_TRUE(header().spinner()->isAnimating());
    EXPECT_TRUE(header().arrowView()->isHidden());
    advance(1s);
    // The open list rests at 60 points, 5 less than the pull that triggers a refresh.
    EXPECT_EQ(list->contentInset().top, 60);
    EXPECT_EQ(list->contentOffset().y, -60);  // the list stays open over the spinner

    // The owner reports the end of its load here. Until then the inset stays and the spinner goes
    // on.
    header().plrRefreshScrollViewDataSourceDidFinishedLoading(*list);
    advance(1s);
    EXPECT_EQ(header().state(), RefreshState::normal);
    EXPECT_EQ(list->contentInset(), UIEdgeInsets{});
    EXPECT_EQ(list->contentOffset().y, 0) << "the header is out of sight";
    EXPECT_FALSE(header().spinner()->isAnimating());
    EXPECT_FALSE(header().arrowView()->isHidden());
    EXPECT_EQ(header().statusLabel()->text(), "下拉刷新");
}

// The release triggers from 65 points on, but the text changes only beyond 65. A pull of exactly
// 65 therefore reloads although the label still shows the normal text, while 64 does neither and
// 66 does both.
TEST_F(RefreshViewsTest, HeaderTriggersFromSixtyFivePointsWhereTheTextStillReadsNormal) {
    const struct {
        double pull;
        int reloads;
        const char* textAtRelease;
    } cases[] = {{-64, 0, "下拉刷新"}, {-65, 1, "下拉刷新"}, {-66, 1, "松开即可获取更多..."}};
    for (const auto& release : cases) {
        SCOPED_TRACE(release.pull);
        // The owner is shared by the three cases, so its count starts again at 0 for each.
        owner->reloads = 0;
        pullTo(release.pull);
        EXPECT_EQ(header().statusLabel()->text(), release.textAtRelease);
        letGo();
        EXPECT_EQ(owner->reloads, release.reloads);
        // Brings the header back to normal for the next pull. For -64 no load was started, and the
        // call has to be harmless there too.
        header().plrRefreshScrollViewDataSourceDidFinishedLoading(*list);
        advance(1s);
    }
}

// A pull of 90 points is well past the trigger, so only the owner's loading answer can hold the
// header back.
TEST_F(RefreshViewsTest, WhileTheOwnerLoadsNeitherPullingNorLettingGoChangesTheHeader) {
    owner->loading = true;
    pullTo(-90);
    EXPECT_EQ(header().state(), RefreshState::normal);
    letGo();
    EXPECT_EQ(header().state(), RefreshState::normal);
    EXPECT_EQ(owner->reloads, 0);
}

TEST_F(RefreshViewsTest, WhileLoadingScrollingByHandKeepsTheTopInsetBetweenZeroAndTheOpenHeight) {
    pullTo(-80);
    letGo();
    advance(1s);
    // While loading, the top inset follows the offset within limits: -100 would give 100 and is
    // cut to 60, -30 gives 30, and 50, below the top, gives 0.
    for (const auto& [pull, inset] : std::vector<std::pair<double, double>>{{-100, 60}, {-30, 30}, {50, 0}}) {
        pullTo(pull);
        EXPECT_EQ(list->contentInset().top, inset) << pull;
    }
}

TEST_F(RefreshViewsTest, HeaderShowsAndKeepsTheLastUpdateOnlyWhenTheOwnerGivesOne) {
    auto facts = DeviceFacts::current();
    // The label shows local time, so the zone is fixed to make the expected text independent of
    // the machine.
    facts.timeZone = "Asia/Shanghai";
    DeviceFacts::setCurrent(facts);
    owner->lastUpdated = dateFromMillis(1797311100000);  // 2026-12-15 13:05 in Shanghai
    header().refreshLastUpdatedDate();
    EXPECT_EQ(header().lastUpdatedLabel()->text(), "   最后更新:   2026年12月15日  下午 01:05");
    // The text saved in the defaults is the whole label text, prefix included, and not the bare
    // date.
    EXPECT_EQ(UserDefaults::standard().getString(PLRRefreshTableHeaderView::kLastRefreshKey),
              header().lastUpdatedLabel()->text());

    // Twelve hours earlier is 01:05 on the same day. The digits on the clock stay the same, so
    // only the word for morning or afternoon can tell the two times apart.
    owner->lastUpdated = dateFromMillis(1797311100000 - 12 * 3600 * 1000);
    header().refreshLastUpdatedDate();
    EXPECT_EQ(header().lastUpdatedLabel()->text(), "   最后更新:   2026年12月15日  上午 01:05");

    // Without a date the label is emptied and does not keep the previous one.
    owner->lastUpdated.reset();
    header().refreshLastUpdatedDate();
    EXPECT_EQ(header().lastUpdatedLabel()->text(), "");
    // The device facts are shared by the whole process, so the zone is put back for the tests that
    // follow.
    DeviceFacts::resetCurrent();
}

TEST_F(RefreshViewsTest, FooterAtTheVisibleBottomNeedsAFurtherPullOfFiftyPoints) {
    list->setContentOffset(Point{0, 600});  // the footer's top exactly at the visible bottom
    // At 649 the list is 49 points past 600, one short of the trigger; 650 is exactly 50 past and
    // counts. Unlike the header, the footer changes its text at the same point at which a release
    // triggers.
    pullTo(649);
    EXPECT_EQ(footer().statusLabel()->text(), "上拉获取更多");
    letGo();
    EXPECT_EQ(owner->loadsOfMore, 0);
    advance(1s);

    pullTo(650);
    EXPECT_EQ(footer().state(), RefreshState::pulling);
    EXPECT_EQ(footer().statusLabel()->text(), "松开获取更多");
    letGo();
    EXPECT_EQ(owner->loadsOfMore, 1);
    EXPECT_EQ(footer().state(), RefreshState::loading);
    EXPECT_EQ(footer().statusLabel()->text(), "载入中…");
    EXPECT_TRUE(footer().spinner()->isAnimating());
    advance(1s);
    // The room kept open for the spinner equals the footer's height of 50.
    EXPECT_EQ(list->contentInset().bottom, 50);

    footer().refreshScrollViewDataSourceDidFinishedLoading(*list);
    advance(1s);
    EXPECT_EQ(footer().state(), RefreshState::normal);
    EXPECT_EQ(list->contentInset(), UIEdgeInsets{});
    // The list goes back to 600, where its 400 points end at 1000, just above the footer.
    EXPECT_EQ(list->contentOffset().y, 600) << "the footer is out of sight";
}

TEST_F(RefreshViewsTest, FooterIgnoresPullsWhileTheOwnerLoads) {
    list->setContentOffset(Point{0, 600});
    owner->loading = true;
    // At 700 the pull is 100 points past the bottom, twice what the footer needs, so only the
    // loading flag stops it.
    pullTo(700);
    EXPECT_EQ(footer().state(), RefreshState::normal);
    letGo();
    EXPECT_EQ(owner->loadsOfMore, 0);
}

class RefreshButtonTest : public test::ScreenTest {};

TEST_F(RefreshButtonTest, TheSpinnerReplacesThePictureUntilStoppedOnce) {
    auto button = HVUIRefreshButton::create(Rect{0, 0, 40, 30});
    const auto picture = UIImage::imageNamed("refresh.png");
    button->setImage(picture, UIControl::normal);
    button->layoutIfNeeded();
    // The 25 point spinner is centred: (40 - 25) / 2 is 7.5 across and (30 - 25) / 2 is 2.5 down.
    EXPECT_EQ(button->spinner()->frame(), (Rect{7.5, 2.5, 25, 25}));

    button->stopRefresh();  // not refreshing: nothing changes
    EXPECT_EQ(button->imageForState(UIControl::normal), picture);

    button->startRefresh();
    // The second start finds the picture already taken off the button. If it stored the picture
    // again it would store nothing, and the stop below could not bring it back. One stop also ends
    // both starts.
    button->startRefresh();
    EXPECT_TRUE(button->spinner()->isAnimating());
    EXPECT_EQ(button->imageForState(UIControl::normal), nullptr);
    button->stopRefresh();
    EXPECT_FALSE(button->spinner()->isAnimating());
    EXPECT_EQ(button->imageForState(UIControl::normal), picture);
}

}  // namespace
}  // namespace quenta
