/*
 * Checks the search bar, the search controller and the results table working together on one
 * screen. Typing into the bar's field begins the search and brings up the table; emptying the text
 * hides only the table, while cancelling ends the whole search. The callbacks of all three sides
 * append to the shared list calls, so an expected list fixes the order between the objects and not
 * just within one of them. The bar's delegate can also refuse a change of text or the start of
 * editing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// A list screen with a search bar at its top; every call of the bar, the search and the results
// table is written down in order.
class UISearchDisplayTest : public test::ScreenTest {
protected:
    UISearchDisplayTest() {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->addSubview(bar);
        bar->setDelegate(barDelegate);
        search.setDelegate(searchDelegate);
        search.setSearchResultsDataSource(results);

        barDelegate->textDidChange = [this](UISearchBar&, const std::string& text) { calls.push_back("text " + text); };
        barDelegate->searchBarCancelButtonClicked = [this](UISearchBar&) { calls.push_back("cancel"); };
        barDelegate->searchBarSearchButtonClicked = [this](UISearchBar&) { calls.push_back("search key"); };
        // Makes one recording callback per name. The inner lambda copies the pointer in call,
        // which stays valid because the names passed in are string literals.
        const auto note = [this](const char* call) { return [this, call](UISearchDisplayController&) { calls.push_back(call); }; };
        const auto noteTable = [this](const char* call) {
            return [this, call](UISearchDisplayController& s, UITableView& table) {
                // The table handed to the callback has to be the one the controller gives out,
                // also while it is being hidden.
                EXPECT_EQ(&table, s.searchResultsTableView().get());
                calls.push_back(call);
            };
        };
        searchDelegate->searchDisplayControllerWillBeginSearch = note("will begin");
        searchDelegate->searchDisplayControllerDidBeginSearch = note("did begin");
        searchDelegate->searchDisplayControllerWillEndSearch = note("will end");
        searchDelegate->searchDisplayControllerDidEndSearch = note("did end");
        searchDelegate->willShowSearchResultsTableView = noteTable("will show");
        searchDelegate->didShowSearchResultsTableView = noteTable("did show");
        searchDelegate->willHideSearchResultsTableView = noteTable("will hide");
        searchDelegate->didHideSearchResultsTableView = noteTable("did hide");
        // Answers one row per byte of the bar's text, so "ab" gives two rows. Being asked is
        // recorded as well, which makes each load of the table visible as "rows".
        results->numberOfRowsInSection = [this](UITableView&, int) {
            calls.push_back("rows");
            return static_cast<int>(bar->text().size());
        };
        results->cellForRowAtIndexPath = [](UITableView&, NSIndexPath) {
            return std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
        };
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
    std::shared_ptr<UISearchBar> bar = std::make_shared<UISearchBar>();
    // Built from bar and screen, so it has to stay declared after them: members are initialized in
    // the order of their declaration.
    UISearchDisplayController search{bar, screen};
    std::shared_ptr<UISearchBarDelegate> barDelegate = std::make_shared<UISearchBarDelegate>();
    std::shared_ptr<UISearchDisplayDelegate> searchDelegate = std::make_shared<UISearchDisplayDelegate>();
    std::shared_ptr<UITableViewDataSource> results = std::make_shared<UITableViewDataSource>();
    std::vector<std::string> calls;
};

TEST_F(UISearchDisplayTest, TypingShowsTheResultsAndCancelHidesThemInThePhonesOrder) {
    // The first letter begins the search and shows the table, which then loads; the second letter
    // only loads it again, without another "will show".
    driver().typeText(*bar->searchField(), "ab");
    EXPECT_EQ(calls, (std::vector<std::string>{"will begin", "did begin", "text a", "will show", "did show", "rows",
                                               "text ab", "rows"}));
    EXPECT_TRUE(search.isActive());
    EXPECT_TRUE(bar->showsCancelButton());
    ASSERT_TRUE(search.isShowingResults());
    const auto table = search.searchResultsTableView();
    EXPECT_EQ(table->superview(), screen->view());
    EXPECT_EQ(table->frame().minY(), UISearchBar::kHeight);  // below the bar
    EXPECT_EQ(table->visibleCells().size(), 2u);

    // Drops the calls from typing, so the next list holds only what the cancel button causes.
    calls.clear();
    ASSERT_TRUE(driver().tap(*bar->cancelButton()));
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "will end", "will hide", "did hide", "did end"}));
    EXPECT_FALSE(search.isActive());
    EXPECT_FALSE(search.isShowingResults());
    // Cancelling empties the bar without a "text" call: the list above has none, so a delegate
    // must not wait for one to clear its own state.
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->isEditing());
    EXPECT_TRUE(bar->cancelButton()->isHidden());
}

TEST_F(UISearchDisplayTest, EmptyingTheTextHidesTheResultsAndTheDelegateMayKeepTheTable) {
    // Answering false keeps the table as it is, which is why no "rows" follows "reload? x". For
    // the emptied text the question is not asked at all, since the table goes away.
    searchDelegate->shouldReloadTableForSearchString = [this](UISearchDisplayController&, const std::string& text) {
        calls.push_back("reload? " + text);
        return false;
    };
    driver().typeText(*bar->searchField(), "x");
    driver().backspace(*bar->searchField());
    EXPECT_EQ(calls, (std::vector<std::string>{"will begin", "did begin", "text x", "will show", "did show", "reload? x",
                                               "text ", "will hide", "did hide"}));
    EXPECT_TRUE(search.isActive());  // still searching, only the results went
}

TEST_F(UISearchDisplayTest, TheBarAsksBeforeChangesAndReportsTheSearchKey) {
    // A refused replacement leaves the text alone and does not stop the typing: of "a!b" the bar
    // keeps "ab".
    barDelegate->shouldChangeTextInRange = [](UISearchBar&, TextRange, std::string_view replacement) {
        return replacement != "!";
    };
    driver().typeText(*bar->searchField(), "a!b");
    EXPECT_EQ(bar->text(), "ab");
    // The return key of the field reaches the bar's delegate as the search button.
    bar->searchField()->returnKeyPressed();
    EXPECT_EQ(calls.back(), "search key");

    barDelegate->searchBarShouldBeginEditing = [](UISearchBar&) { return false; };
    // Typing has made the search active, so it is ended first; otherwise the bar would not have to
    // ask whether editing may begin.
    search.setActive(false, false);
    // The refusal has to stop both the focus and the search, or the screen would be searching with
    // a bar that takes no text.
    EXPECT_FALSE(bar->becomeFirstResponder());
    EXPECT_FALSE(search.isActive());
}

}  // namespace
}  // namespace quenta
