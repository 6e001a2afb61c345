/*
 * Drives the organisation browser through taps, searches and direct calls, then checks the node it
 * stands on, its title, bar items, rows and scroll offset. Tests open a browser with showBrowser,
 * given a node or std::nullopt for the organisation list, move it with tapBranch, upToParentNode
 * or onControllerShow, and read back structId and viewStackCount. Section 0 holds the member icons
 * and section 1 the branch rows. The data comes through HVOrganizationBuzManager, so a test that
 * changes the tables directly resets its cache before the browser reads again. Pushed controllers
 * are looked for after advance(1s).
 */
#include <gtest/gtest.h>

#include <functional>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVUIIconControl.h"
#include "iPhone/UI/CustomUIkit/HVUIIconTableViewCell.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableViewCell.h"
#include "iPhone/UI/Organization/HVUIOrganizationNodeTableViewCell.h"
#include "iPhone/UI/Organization/OrganizationPaths.h"
#include "tests/Core/Business/OrganisationFile.h"
#include "tests/iPhone/UI/Organization/OrganizationScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

// Both helpers find their target by the name on show, so the tests do not depend on the order of
// branches or members.
class BrowserTest : public OrganizationScreenFixture {
protected:
    // Taps the branch row of the node with that name.
    void tapBranch(HVUIOrganizationContacterNewTableView& browser, const std::string& name) {
        // Names are looked up under the browser's current structId, so the helper works at
        // whichever level the browser stands. With two branches of the same name the first one is
        // tapped.
        for (int row = 0; row < browser.numberOfRowsInSection(1); ++row) {
            if (HVOrganizationBuzManager::branchAtIndex(row, browser.structId())->name == name) {
                ASSERT_TRUE(driver().selectRow(browser, {1, row}));
                return;
            }
        }
        // FAIL and the ASSERT above return from this helper only. The calling test is marked as
        // failed but goes on with its next line.
        FAIL() << "no branch " << name;
    }
    // Returns the visible icon control with that name, or nullptr, which callers check before they
    // use it. Each member row is scrolled into view and laid out first, because its controls can
    // be read only once the row has a cell.
    std::shared_ptr<HVUIIconControl> icon(HVUIOrganizationContacterNewTableView& browser, const std::string& name) {
        for (int row = 0; row < browser.numberOfRowsInSection(0); ++row) {
            browser.scrollToRowAtIndexPath({0, row}, UITableView::ScrollPosition::none, false);
            browser.layoutIfNeeded();
            const auto cell = std::dynamic_pointer_cast<HVUIIconTableViewCell>(browser.cellForRowAtIndexPath({0, row}));
            // A row without an icon cell gives an empty list of the same type, so the loop simply
            // moves on. A hidden control does not count, even if its label still holds the wanted
            // name.
            for (const auto& control : cell ? cell->iconControlArray() : decltype(cell->iconControlArray()){}) {
                if (!control->isHidden() && control->iconName()->text() == name) return control;
            }
        }
        return nullptr;
    }
};

TEST_F(BrowserTest, ShowsMembersAsIconsFourARowAndSubBranchesAsRows) {
    const auto browser = showBrowser(kSales);
    browser->onViewWillAppear();
    EXPECT_EQ(browser->numOfMember(), 40u);
    // Forty members at four icons a row make 40 / 4 = 10 rows.
    EXPECT_EQ(browser->numberOfRowsInSection(0), 10);
    EXPECT_EQ(browser->numberOfRowsInSection(1), 2);
    EXPECT_EQ(browser->rectForRowAtIndexPath({0, 0}).size.height, 110);
    EXPECT_EQ(browser->rectForRowAtIndexPath({1, 0}).size.height, 55);
    // The branch row lies below the ten icon rows, so it has to be scrolled in and laid out before
    // its cell is asked for.
    browser->scrollToRowAtIndexPath({1, 0}, UITableView::ScrollPosition::none, false);
    browser->layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<HVUIOrganizationNodeTableViewCell>(browser->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "orgBranchCell");
    EXPECT_EQ(row->nameLabel()->text(), "East");
    EXPECT_TRUE(row->selectionMark()->isHidden());
    EXPECT_EQ(owner->navigationItem().title(), "Sales");
}

TEST_F(BrowserTest, BarItemsFollowWhereTheBrowserStands) {
    // The bar starts with the plus item on the right, and only the home branch keeps it. A branch
    // with a parent gets the up item. The top branch gets the home item on the left while there is
    // one organisation; with two, up takes the left and home moves to the right.
    const struct {
        const char* where;
        Number node;
        bool secondOrganization;
        const char* left;   // "up", "home" or ""
        const char* right;  // "plus", "home" or ""
        bool searchBar;
    } cases[] = {
        {"organisation list", std::nullopt, false, "", "", false},
        {"home branch", kEast, false, "up", "plus", true},
        {"branch with a parent", kSales, false, "up", "", true},
        {"top branch, one organisation", kTop, false, "home", "", true},
        {"top branch, two organisations", kTop, true, "up", "home", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The added organisation stays for the rest of the loop, so this case has to come last:
        // the case with one organisation would no longer hold after it.
        if (c.secondOrganization) addSecondOrganization();
        const auto browser = showBrowser(c.node);
        // Items are told apart by identity, not by title. A missing item reads as an empty string
        // and an unexpected one as "other", so a failed comparison shows what the bar held.
        const auto name = [&](const std::shared_ptr<UIBarButtonItem>& item) -> std::string {
            if (!item) return "";
            if (item == browser->upToParentItem()) return "up";
            if (item == browser->goToHomeItem()) return "home";
            return item == plus ? "plus" : "other";
        };
        EXPECT_EQ(name(bar().leftBarButtonItem()), c.left);
        EXPECT_EQ(name(bar().rightBarButtonItem()), c.right);
        EXPECT_EQ(browser->tableHeaderView() == browser->topSearchBar(), c.searchBar);
        browser->removeFromSuperview();
        // The next browser has to find the plus item in place, as the first one did; otherwise the
        // home branch would have nothing to keep.
        bar().setRightBarButtonItem(plus);
    }
}

TEST_F(BrowserTest, OrganisationListIsTitledAndATapOpensTheHomeBranchInThatOrganisation) {
    const auto browser = showBrowser(std::nullopt);
    browser->onViewWillAppear();
    EXPECT_EQ(owner->navigationItem().title(), "企业通讯录");
    EXPECT_EQ(browser->rectForRowAtIndexPath({1, 0}).size.height, 62);
    // The tapped row is the organisation itself, yet the browser lands on East, the home branch
    // inside it, and takes that branch's title.
    tapBranch(*browser, "Org");
    EXPECT_EQ(browser->structId(), kEast);
    EXPECT_EQ(owner->navigationItem().title(), "East");
}

TEST_F(BrowserTest, AUserInNoOrganisationSeesTheEmptyListTipNotABlankPage) {
    const auto listed = showBrowser(std::nullopt);
    EXPECT_TRUE(listed->noDataTip()->isHidden()) << "the list holds the user's organisation";

    // The browser reads through the manager's cache, so emptying the table has to be followed by
    // resetCache, or the old organisation could still be listed.
    OrganisationFile::execute("delete from organizationTree");
    HVOrganizationBuzManager::resetCache();
    const auto browser = showBrowser(std::nullopt);
    EXPECT_EQ(browser->numberOfRowsInSection(1), 0);
    EXPECT_FALSE(browser->noDataTip()->isHidden());
    // The tip has two lines: pull down to refresh, and no data yet.
    EXPECT_EQ(browser->noDataTip()->tipLabel()->text(), "下拉刷新数据\n暂无数据");
}

// Each tap into a branch adds one entry to the view stack, so Sales and then East make two. Going
// up takes the newest entry back and returns that level to the offset it was left at.
TEST_F(BrowserTest, UpTwiceRestoresEachLevelsOffsetAndUpFromHomeShowsTheParentAtTheTop) {
    const auto browser = showBrowser(kTop);
    tapBranch(*browser, "Sales");
    browser->scrollToRowAtIndexPath({1, 0}, UITableView::ScrollPosition::none, false);
    const Point left = browser->contentOffset();
    // The offset has to differ from zero, or restoring it could not be told from starting at the
    // top.
    ASSERT_GT(left.y, 0);
    tapBranch(*browser, "East");
    EXPECT_EQ(browser->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(browser->viewStackCount(), 2);

    browser->upToParentNode();
    EXPECT_EQ(browser->structId(), kSales);
    EXPECT_EQ(browser->contentOffset(), left);
    browser->upToParentNode();
    EXPECT_EQ(browser->structId(), kTop);
    EXPECT_EQ(browser->contentOffset(), (Point{0, 0}));
    // Only the newest transition is compared, because the moves before it may have recorded their
    // own.
    EXPECT_EQ(browser->layer().transitions.back(), (LayerTransition{"push", "fromLeft", 0.3}));

    // This browser was opened straight at East, so no offset was ever stored for Sales and going
    // up starts it at the top.
    const auto fromHome = showBrowser(kEast);
    fromHome->upToParentNode();
    EXPECT_EQ(fromHome->structId(), kSales);
    EXPECT_EQ(fromHome->contentOffset(), (Point{0, 0}));
}

TEST_F(BrowserTest, SelectingTheTabGoesHomeWithAnEmptyStackAndDoesNothingAtHome) {
    const auto browser = showBrowser(kTop);
    tapBranch(*browser, "Sales");
    // This call stands for the tab being selected. Away from home it jumps to East and drops the
    // level stacked by the tap on Sales, so no way back to it remains.
    browser->onControllerShow(true);
    EXPECT_EQ(browser->structId(), kEast);
    EXPECT_EQ(browser->viewStackCount(), 0);
    EXPECT_EQ(bar().rightBarButtonItem(), plus);

    // Doing nothing is observed through the layer: a second selection that moved the browser would
    // add a transition and raise this count.
    const size_t transitions = browser->layer().transitions.size();
    browser->onControllerShow(true);
    EXPECT_EQ(browser->layer().transitions.size(), transitions);
}

TEST_F(BrowserTest, AnEmptyOrVanishedBranchGoesHome) {
    const auto browser = showBrowser(kTop);
    tapBranch(*browser, "Sales");
    // West has nothing to show, so the tap ends at East instead of on a blank page, and the levels
    // stacked on the way are dropped.
    tapBranch(*browser, "West");
    EXPECT_EQ(browser->structId(), kEast);
    EXPECT_EQ(browser->viewStackCount(), 0);

    const auto vanished = showBrowser(kHq);
    // The open branch loses its children behind the browser's back. The cache is reset before the
    // reload is announced, so that the browser looks at the changed table.
    OrganisationFile::execute("delete from organizationTree where parent_id = 5");
    HVOrganizationBuzManager::resetCache();
    HVNotificationCenter::postNotificationName(HVOrganizationRequest::kReload);
    // Work that the notification leaves on the loop has to run before the node is read.
    loop().runPending();
    EXPECT_EQ(vanished->structId(), kEast);
}

TEST_F(BrowserTest, HomeButtonAtTheTopOfTheOnlyOrganisationGoesHome) {
    const auto browser = showBrowser(kTop);
    ASSERT_EQ(bar().leftBarButtonItem(), browser->goToHomeItem());
    // The bar item wraps a control as its custom view, so the tap is sent there as an event. The
    // static cast is unchecked and relies on that view being a UIControl.
    std::static_pointer_cast<UIControl>(bar().leftBarButtonItem()->customView())->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_EQ(browser->structId(), kEast);
}

TEST_F(BrowserTest, AMemberIconOpensTheReadOnlyCardOnlyWhenTheMemberHasAMobile) {
    const auto browser = showBrowser(kHq);
    const auto secretary = icon(*browser, "李秘书");
    ASSERT_TRUE(secretary);
    // This member has no mobile, so the click pushes nothing and the navigation stack keeps its
    // single controller.
    browser->iconClick(*secretary);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    const auto east = showBrowser(kEast);
    const auto manager = icon(*east, "王经理");
    ASSERT_TRUE(manager);
    east->iconClick(*manager);
    advance(1s);
    const auto card = std::dynamic_pointer_cast<HVUIOrgMemberDetailInfoController>(navigation->topViewController());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->member()->mobile(), "13900000101");
    EXPECT_FALSE(card->isEditable());
    EXPECT_TRUE(card->hidesBottomBarWhenPushed());
}

TEST_F(BrowserTest, SearchDetailIsTheDepartmentAndPosition) {
    // The first segment of the path is dropped and the rest is joined to the position with a dash:
    // Org-Sales-East and Manager give Sales-East-Manager. A path of Org alone leaves nothing, so
    // Boss stands without a leading dash. A missing path or position counts the same as an empty
    // one.
    const struct {
        Text path;
        Text position;
        const char* detail;
    } cases[] = {
        {"Org-Sales-East", "Manager", "Sales-East-Manager"},
        {"Org-Sales-East", std::nullopt, "Sales-East"},
        {"Org-Sales-East", "", "Sales-East"},
        {"Org", "Boss", "Boss"},
        {std::nullopt, "Boss", "Boss"},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrganizationPaths::searchDetail(c.path, c.position), c.detail) << c.path.value_or("(none)");
    }
}

TEST_F(BrowserTest, TypingOnlyDimsAndTheSearchButtonShowsTheOrganisationsMatches) {
    const auto browser = showBrowser(kEast);
    auto& search = *browser->topSearch();
    // This local name hides the fixture's bar(), which holds the button items, for the rest of the
    // test.
    auto& bar = *browser->topSearchBar();
    driver().typeText(*bar.searchField(), "王");
    EXPECT_TRUE(search.isActive());
    EXPECT_EQ(bar.cancelButton()->titleForState(UIControl::normal), "返回");
    EXPECT_FALSE(search.showsResults());
    EXPECT_FALSE(search.searchBlackBgView()->isHidden());

    // Called directly in place of pressing the search key. Only now does the query run, and the
    // results take the place of the dimming.
    search.searchButtonClicked();
    ASSERT_TRUE(search.showsResults());
    EXPECT_TRUE(search.searchBlackBgView()->isHidden());
    auto& results = *search.resultsTable();
    ASSERT_EQ(results.numberOfRowsInSection(0), 1);
    EXPECT_EQ(results.rowHeight(), 56);
    EXPECT_EQ(results.backgroundColor(), UIColor::white(1)) << "the icons it covers do not show through its rows";
    // The results table has to be laid out before its first row has a cell to inspect.
    results.layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<HVUIOrganizationContacterTableViewCell>(results.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "王经理");
    EXPECT_EQ(row->detailLabel()->text(), "Sales-East-Manager");
    EXPECT_EQ(row->detailLabel()->frame().size.width, 310 - 55);
    EXPECT_TRUE(row->selectBtn()->isHidden());

    ASSERT_TRUE(driver().selectRow(results, {0, 0}));
    advance(1s);
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIOrgMemberDetailInfoController>(navigation->topViewController()));
}

// The title names the node the search ran over: leaving that node (the tab selected again away
// from home, the up button above the results) ends the search, staying on it keeps the search.
TEST_F(BrowserTest, TheTitleAndTheListDescribeTheSameNodeAfterAMoveDuringASearch) {
    // Each case searches, makes one move and compares node, title and search state. The search
    // survives only in the last case, where the move ends on the node it began on.
    const struct {
        const char* move;
        Number from;
        std::function<void(HVUIOrganizationContacterNewTableView&)> act;
        Number to;
        const char* title;
        bool searchKept;
    } cases[] = {
        {"tab selected away from home", kSales, [](auto& browser) { browser.onControllerShow(true); }, kEast, "East", false},
        {"up from home", kEast, [](auto& browser) { browser.upToParentNode(); }, kSales, "Sales", false},
        {"tab selected at home", kEast, [](auto& browser) { browser.onControllerShow(true); }, kEast, "East", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        const auto browser = showBrowser(c.from);
        browser->onViewWillAppear();
        auto& search = *browser->topSearch();
        driver().typeText(*browser->topSearchBar()->searchField(), "王");
        search.searchButtonClicked();
        ASSERT_TRUE(search.showsResults());

        c.act(*browser);
        // The end state is read after a second, so that neither the move nor the closing of the
        // search is caught halfway.
        advance(1s);
        EXPECT_EQ(browser->structId(), c.to);
        EXPECT_EQ(owner->navigationItem().title(), c.title);
        EXPECT_EQ(search.isActive(), c.searchKept);
        EXPECT_EQ(search.showsResults(), c.searchKept);
        EXPECT_EQ(browser->topSearchBar()->text(), c.searchKept ? "王" : "");
        // The dimming is hidden in both outcomes: a kept search shows its results instead, and an
        // ended one has nothing to dim.
        EXPECT_TRUE(search.searchBlackBgView()->isHidden());
        // The kept search is still active here, so it is ended before its browser is removed.
        search.setActive(false, false);
        browser->removeFromSuperview();
    }
}

// Typed without the search key, the search dims the browser but leaves the bar above the dimming:
// its field takes taps and its cancel button, like a tap on the dimmed browser, ends the search,
// also after the department tab was selected again.
TEST_F(BrowserTest, ASearchTypedWithoutTheSearchKeyEndsByTheCancelButtonOrATapOnTheDimmedBrowser) {
    // The view to tap is picked by a function because it belongs to a search that exists only once
    // the loop runs. The lambdas spell out UIView& since a deduced return type would be a value,
    // not the view on screen.
    const struct {
        const char* way;
        bool tabSelectedAgain;
        std::function<UIView&(HVUITopSearch&)> tapped;
    } cases[] = {
        {"cancel button", false, [](HVUITopSearch& search) -> UIView& { return *search.topSearchBar()->cancelButton(); }},
        {"dimmed browser", false, [](HVUITopSearch& search) -> UIView& { return *search.searchBlackBgView(); }},
        {"cancel button after a tab switch", true,
         [](HVUITopSearch& search) -> UIView& { return *search.topSearchBar()->cancelButton(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const auto browser = showBrowser(kEast);
        auto& search = *browser->topSearch();
        auto& field = *browser->topSearchBar()->searchField();
        driver().typeText(field, "王");
        ASSERT_FALSE(search.searchBlackBgView()->isHidden());
        // East is the home branch, so this selection moves nothing and the search stays active.
        // The cancel button still has to end it afterwards.
        if (c.tabSelectedAgain) browser->onControllerShow(true);
        EXPECT_TRUE(driver().tap(field)) << "the field stays above the dimming";
        ASSERT_TRUE(search.isActive());

        EXPECT_TRUE(driver().tap(c.tapped(search)));
        advance(1s);
        // Ending the search has to undo all it changed: the dimming, the typed text, the field's
        // focus and the browser's transform.
        EXPECT_FALSE(search.isActive());
        EXPECT_TRUE(search.searchBlackBgView()->isHidden());
        EXPECT_EQ(browser->topSearchBar()->text(), "");
        EXPECT_FALSE(field.isFirstResponder());
        EXPECT_TRUE(browser->transform() == AffineTransform::identity());
        EXPECT_TRUE(driver().tap(field));
        EXPECT_TRUE(search.isActive()) << "a new search begins";
        search.setActive(false, false);
        advance(1s);
        browser->removeFromSuperview();
    }
}

TEST_F(BrowserTest, ASearchFindingNothingSaysSoAndAnEmptyKeyDoesNothing) {
    const auto browser = showBrowser(kEast);
    auto& search = *browser->topSearch();
    driver().typeText(*browser->topSearchBar()->searchField(), "王");
    search.searchButtonClicked();
    EXPECT_TRUE(search.noResultsLabel()->isHidden());

    // The key is replaced while the first results are still on show, so this also covers going
    // from one match to none.
    browser->topSearchBar()->setText("无此人");
    search.searchButtonClicked();
    EXPECT_TRUE(search.showsResults());
    EXPECT_EQ(search.resultsTable()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(search.noResultsLabel()->isHidden());
    EXPECT_EQ(search.noResultsLabel()->text(), "无结果");
    // The label lives inside the results table and shares its width, so it is placed and hidden
    // together with the table.
    EXPECT_TRUE(search.noResultsLabel()->isDescendantOfView(search.resultsTable().get()));
    EXPECT_EQ(search.noResultsLabel()->frame().size.width, search.resultsTable()->bounds().size.width) << "centred on the table";

    browser->topSearchBar()->setText("");
    // Clearing the text may already have changed what is shown, so the state is taken after it.
    // Only the effect of the click is compared.
    const bool shownBefore = search.showsResults();
    search.searchButtonClicked();
    EXPECT_EQ(search.showsResults(), shownBefore);
}

}  // namespace
}  // namespace quenta::test
