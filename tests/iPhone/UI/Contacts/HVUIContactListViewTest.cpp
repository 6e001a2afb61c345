/*
 * Tests the personal contacts list from its letter grouping up to the screen: sections and index,
 * the empty placeholder, search, the phone book pull and the hint bar. The grouping cases work on
 * plain strings without a window, while the others store contacts, open the wrapped list in a
 * pushed screen and drive it by taps and typing. Imports read an in-memory phone book whose
 * opening blocks until a case releases it, which lets a case look at the list in the middle of an
 * import.
 */
#include "iPhone/UI/Contacts/HVUIContactListView.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Business/AddressBookModel.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Platform/AddressBook/InMemoryAddressBook.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UISearchBar.h"
#include "iPhone/UI/Contacts/ContactBookImport.h"
#include "iPhone/UI/Contacts/ContactListRows.h"
#include "iPhone/UI/Contacts/ContacterDetailViewController.h"
#include "iPhone/UI/Contacts/HVUIContactListWrapView.h"
#include "iPhone/UI/Contacts/UITableCellContacterListItem.h"
#include "tests/iPhone/UI/Contacts/PersonalContactsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Holds an import at the point where it opens the phone book. The import raises bookOpenings and
// then waits on opened, both atomic because the import runs beside the test's own thread.
class HVUIContactListViewTest : public test::PersonalContactsFixture {
protected:
    HVUIContactListViewTest() {
        AddressBookModel::setAddressBookSource([this] {
            // Counted before the wait, so a case can see that an import has arrived while it is
            // still held.
            ++bookOpenings;
            opened.wait(false);  // held open until the test lets the import go on
            return book;
        });
    }
    // The order matters: a held import would never finish, so it is released before the wait for
    // its end, also when a case stopped early at a failed assertion. The source captures this
    // fixture and is therefore removed before the members go.
    ~HVUIContactListViewTest() override {
        letImportsGoOn();
        RunLoop::main().runUntil([] { return !ContactBookImport::isRunning(); });
        AddressBookModel::setAddressBookSource(nullptr);
        settleBackgroundWork();
        HVServiceSyncManager::resetInstance();
    }

    // The wrapped list in a screen of its own, shown.
    std::shared_ptr<HVUIContactListWrapView> openList() {
        // Each call pushes a new screen, so a case can open several lists in turn. The layout pass
        // gives the table its rows before the case looks at them.
        auto screen = std::make_shared<UIViewController>();
        push(screen);
        auto wrap = HVUIContactListWrapView::create(screen->view()->bounds(), screen);
        screen->view()->addSubview(wrap);
        wrap->layoutIfNeeded();
        return wrap;
    }
    static std::vector<std::string> sectionNames(const HVUIContactListView& list) {
        std::vector<std::string> names;
        for (const auto& section : list.sectionArray()) names.push_back(section.SectionName);
        return names;
    }
    // A multiset, so that the order within a section does not matter but a repeated name still
    // counts. A contact without a name appears as "".
    static std::multiset<std::string> namesIn(const HVContactSection& section) {
        std::multiset<std::string> names;
        for (const auto& contact : section.InSectionValues) names.insert(contact->name().value_or(""));
        return names;
    }

    void letImportsGoOn() {
        // The flag is set before the notification, because a woken waiter checks the value again.
        // It stays true, so later imports are not held.
        opened = true;
        opened.notify_all();
    }

    std::shared_ptr<InMemoryAddressBook> book = std::make_shared<InMemoryAddressBook>();
    std::atomic<int> bookOpenings{0};
    std::atomic<bool> opened{false};
};

// A surname's own reading decides the letter: 曾 is Zeng and gives Z, where the common reading Ceng
// would give C; likewise 单 is Shan and gives S, not D. Digits, symbols and the empty name go under
// "#", and so does 未命名, although its first character reads Wei.
TEST(ContactLetterSectionsTest, NamesFallUnderTheLetterOfTheirInitialWithSurnameReadingsAndTheRestUnderHash) {
    const std::pair<const char*, const char*> cases[] = {
        {"曾静", "Z"}, {"查理", "Z"}, {"解放", "X"}, {"仇英", "Q"}, {"朴树", "P"}, {"能干", "N"}, {"乐乐", "Y"}, {"单磊", "S"},
        {"张三", "Z"}, {"Alice", "A"}, {"bob", "B"}, {"8号仓库", "#"}, {"未命名", "#"}, {"", "#"}, {"@home", "#"},
    };
    for (const auto& [name, letter] : cases) {
        EXPECT_EQ(ContactLetterSections::titleOf(ContactLetterSections::sectionIndexOf(name)), letter) << name;
    }
    const std::vector<std::string> names{"bob", "8号仓库", "Alice", "阿强"};
    // The second argument tells group() which name to file a record under; here the record is the
    // name itself. Only letters that occur make a section, so four names give A, B and "#", with
    // "#" last although 8号仓库 comes second in the input.
    const auto sections = ContactLetterSections::group(names, [](const std::string& name) { return name; });
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].InSectionValues, (std::vector<std::string>{"Alice", "阿强"})) << "list order within a section";
    EXPECT_EQ(sections[2].SectionName, "#");
    // The search symbol takes the first place, so index entry n + 1 belongs to section n. Without
    // sections there is no symbol either.
    EXPECT_EQ(ContactLetterSections::indexTitles(sections), (std::vector<std::string>{UITableViewIndex::kSearch, "A", "B", "#"}));
    EXPECT_TRUE(ContactLetterSections::indexTitles(decltype(sections){}).empty());
}

// A table may ask for a row the sections no longer hold (a reload under way): it gets no record.
TEST(ContactLetterSectionsTest, ARowShowsItsRecordAndARowOutsideTheSectionsShowsNone) {
    const std::vector<std::string> names{"bob", "8号仓库", "Alice", "阿强"};
    const auto sections = ContactLetterSections::group(names, [](const std::string& name) { return name; });
    // The sections are A with two rows, B with one and "#" with one. {0, 2} is one past the end of
    // A and {3, 0} one past the last section; negative values must be caught as well. No record
    // shows here as an empty string.
    const std::pair<NSIndexPath, std::string> cases[] = {
        {{0, 0}, "Alice"}, {{0, 1}, "阿强"}, {{2, 0}, "8号仓库"}, {{0, 2}, ""},
        {{3, 0}, ""},      {{-1, 0}, ""},    {{1, -1}, ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(ContactLetterSections::recordAt(sections, path), name) << path.section << "/" << path.row;
    }
}

TEST_F(HVUIContactListViewTest, StoredContactsAreListedInLetteredSectionsWithAnIndexAndACount) {
    storeNamed({"曾静", "Alice", "单磊", "8号仓库", "张三"});
    const auto wrap = openList();
    const auto& list = *wrap->listView();
    EXPECT_EQ(sectionNames(list), (std::vector<std::string>{"A", "S", "Z", "#"}));
    // 曾静 and 张三 share Z, so five contacts make four sections while the count still says five.
    EXPECT_EQ(namesIn(list.sectionArray()[2]), (std::multiset<std::string>{"曾静", "张三"}));
    EXPECT_TRUE(list.noContactView()->isHidden());
    ASSERT_TRUE(list.sectionIndex());
    EXPECT_EQ(list.sectionIndex()->titles(), (std::vector<std::string>{UITableViewIndex::kSearch, "A", "S", "Z", "#"}));
    EXPECT_TRUE(test::findViewWithText(wrap, ContactListRows::countText(5)));

    // A letter jumps to its section and flashes; the search symbol goes back to the search bar.
    ASSERT_TRUE(driver().tap(*list.sectionIndex()->buttonAt(3)));
    // Entry 3 is Z, which is section 2 because the search symbol comes first. A table cannot
    // scroll past its last full page, so the header's top is capped: with content 700 high, bounds
    // 400 high and a header at 350, the offset is 300.
    EXPECT_EQ(list.contentOffset().y,
              std::min(list.rectForHeaderInSection(2).minY(), list.contentSize().height - list.bounds().size.height));
    // The letter flashes; the scroll that follows flashes the first character of the middle row.
    const std::string flashed = wrap->labelImageView()->titleLabel()->text();
    // Either flash may be the last by now, and the middle row may be either of the two Z contacts,
    // so three texts are accepted.
    EXPECT_TRUE(flashed == "Z" || flashed == "曾" || flashed == "张") << flashed;
    EXPECT_EQ(wrap->labelImageView()->alpha(), 1);
    advance(2s);
    EXPECT_EQ(wrap->labelImageView()->alpha(), 0) << "it fades after the last flash";
    ASSERT_TRUE(driver().tap(*list.sectionIndex()->buttonAt(0)));
    EXPECT_EQ(list.contentOffset().y, 0);

    // Section 1 is S, whose single row is 单磊.
    ASSERT_TRUE(driver().selectRow(*wrap->listView(), {1, 0}));
    advance(1s);
    const auto detail = std::dynamic_pointer_cast<ContacterDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->contacterData()->name(), "单磊");
}

// The count row is present even without contacts and shows zero, while the index is left out
// altogether.
TEST_F(HVUIContactListViewTest, AnEmptyListShowsThePlaceholderNoIndexAndACountOfNone) {
    const auto wrap = openList();
    EXPECT_FALSE(wrap->listView()->noContactView()->isHidden());
    EXPECT_FALSE(wrap->listView()->sectionIndex());
    EXPECT_TRUE(test::findViewWithText(wrap, ContactListRows::countText(0)));
}

// The empty list's pale tip and picture stand below the search field and the count, where a
// person reads all three.
TEST_F(HVUIContactListViewTest, TheEmptyListsTipAndPictureStandClearOfTheSearchFieldAndTheCount) {
    const auto wrap = openList();
    const auto& tip = *wrap->listView()->noContactView();
    ASSERT_FALSE(tip.isHidden());
    // Converting to a null view gives window coordinates, which makes views with different parents
    // comparable.
    const auto onScreen = [](const UIView& view) { return *view.convertRectToView(view.bounds(), nullptr); };
    const auto count = test::findViewWithText(wrap, ContactListRows::countText(0));
    ASSERT_TRUE(count);
    const Rect search = onScreen(*wrap->listView()->searchPanel().searchBar());
    const Rect counted = onScreen(*count);
    for (const UIView* shown : {static_cast<const UIView*>(tip.tipLabel().get()), static_cast<const UIView*>(tip.pictureView().get())}) {
        const Rect drawn = onScreen(*shown);
        EXPECT_GE(drawn.origin.y, search.maxY()) << "over the search field";
        // The count may stand above or below the tip and the picture as long as they do not
        // overlap; touching edges are allowed.
        EXPECT_TRUE(drawn.origin.y >= counted.maxY() || drawn.maxY() <= counted.origin.y) << "over the count";
    }
}

TEST_F(HVUIContactListViewTest, TheSearchTextHoldsAtMostThirtyCharactersAndFindsByPinyin) {
    storeNamed({"张三", "李四"});
    const auto wrap = openList();
    auto& panel = wrap->listView()->searchPanel();
    auto& field = *panel.searchBar()->searchField();
    driver().typeText(field, std::string(31, 'x'));
    // The 31st character is dropped and the first 30 stay.
    EXPECT_EQ(field.text(), std::string(30, 'x'));
    while (!field.text().empty()) driver().backspace(field);
    // The field was emptied first, as the leftover text would become part of the query. "zhang"
    // matches 张三 by its reading and leaves 李四 out.
    driver().typeText(field, "zhang");
    advance(1s);
    ASSERT_EQ(panel.results().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<HVModelContact>(panel.results()[0])->name(), "张三");
    EXPECT_TRUE(panel.resultReady());
}

// The result table shows the rows of the search that ran (it once counted them from a list that
// nothing filled, so every search showed an empty table under its header).
TEST_F(HVUIContactListViewTest, ASearchListsItsHitsInTheResultTableAndATapOpensTheHitsCard) {
    store("Lin", {way(1, "13800000001")});
    store("王伟", {way(1, "13912345678")});
    store("张三", {way(1, "13700000000")});
    // One query for each way to match: the name as written, the pinyin of 王, the leading digits of
    // 13912345678, and a text that matches nobody.
    const struct {
        const char* typed;
        std::vector<std::string> listed;
    } cases[] = {{"Lin", {"Lin"}}, {"wang", {"王伟"}}, {"1391", {"王伟"}}, {"Zoe", {}}};
    for (const auto& c : cases) {
        const auto wrap = openList();
        auto& panel = wrap->listView()->searchPanel();
        driver().typeText(*panel.searchBar()->searchField(), c.typed);
        advance(1s);
        auto& results = panel.resultsTable();
        // This holds for "Zoe" too: a search without hits still shows the result table with its
        // header and no rows.
        EXPECT_FALSE(results.isHidden()) << c.typed;
        EXPECT_TRUE(panel.overlay()->isHidden()) << c.typed;
        results.layoutIfNeeded();
        EXPECT_TRUE(test::findViewWithText(results.shared_from_this(), "搜索结果如下：")) << c.typed;
        std::vector<std::string> listed;
        // The rows are read from the table's cells and not from the panel's results, so the check
        // covers what a person sees. A missing cell adds a text that fails the comparison instead
        // of crashing.
        for (int row = 0; row < results.numberOfRowsInSection(0); ++row) {
            const auto cell = std::dynamic_pointer_cast<UITableCellContacterListItem>(results.cellForRowAtIndexPath({0, row}));
            listed.push_back(cell ? cell->nameLabel()->text() : "(no cell)");
        }
        EXPECT_EQ(listed, c.listed) << c.typed;
        if (listed.empty()) continue;

        ASSERT_TRUE(driver().selectRow(results, {0, 0})) << c.typed;
        advance(1s);
        const auto card = std::dynamic_pointer_cast<ContacterDetailViewController>(top());
        ASSERT_TRUE(card) << c.typed;
        EXPECT_EQ(card->contacterData()->name(), c.listed.front());
        EXPECT_TRUE(card->navigationItem().rightBarButtonItem()) << "the card offers its edit form";
        // Back to the root, so that the next query starts from a newly opened list.
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

// Three pulls: the first is held inside its import, the second comes during that import, and the
// third runs after the person has been stored.
TEST_F(HVUIContactListViewTest, APullImportsNewPhoneBookPersonsOnceAndAPullDuringTheImportStartsNoOther) {
    AddressBookPerson person;
    person.recordId = 1;
    person.lastName = "新";
    person.firstName = "人";
    person.phones = {{AddressBookLabels::kMobile, "13912340000", {}}};
    book->addPerson(person);
    const auto wrap = openList();
    auto& list = *wrap->listView();

    list.reloadTableViewDataSource();
    EXPECT_TRUE(list.isReloading());
    // The import is held where it opens the phone book.
    for (auto until = std::chrono::steady_clock::now() + 30s; bookOpenings.load() == 0 && std::chrono::steady_clock::now() < until;)
        std::this_thread::yield();
    // The wait above gives up after 30 s, so an import that never arrives fails here instead of
    // hanging the run.
    ASSERT_EQ(bookOpenings.load(), 1);
    advance(3s);
    EXPECT_FALSE(list.isReloading()) << "the loading state ends after 2 s while the import still runs";
    list.reloadTableViewDataSource();  // a second pull during the import
    // The import is still held at the phone book, so this is the first pull's import; the
    // unchanged count below shows that no second one began.
    EXPECT_TRUE(ContactBookImport::isRunning());
    advance(1s);
    EXPECT_EQ(bookOpenings.load(), 1) << "the second pull started no import";
    letImportsGoOn();
    ASSERT_TRUE(RunLoop::main().runUntil([] { return !ContactBookImport::isRunning(); }));
    EXPECT_EQ(list.contacterListArray().size(), 1u);
    EXPECT_FALSE(list.isReloading());
    // The request is made on the sync queue, so the queue has to drain before it is read.
    HVServiceSyncManager::getInstance()->waitForSyncQueue();
    EXPECT_TRUE(HVServiceSyncManager::getInstance()->contactSyncRequest()) << "what was stored goes to the service";

    // Nothing new: nothing is synchronised.
    const auto firstSync = HVServiceSyncManager::getInstance()->contactSyncRequest();
    // Nothing holds this import, since the flag stayed set. The phone book's one person is already
    // stored, so the request must remain the same one as before.
    list.reloadTableViewDataSource();
    ASSERT_TRUE(RunLoop::main().runUntil([] { return !ContactBookImport::isRunning(); }));
    HVServiceSyncManager::getInstance()->waitForSyncQueue();
    EXPECT_EQ(HVServiceSyncManager::getInstance()->contactSyncRequest(), firstSync);
    advance(3s);
    EXPECT_FALSE(list.isReloading());
    // The table has also scrolled back to the top after the loading state.
    EXPECT_EQ(list.contentOffset().y, 0);
}

TEST_F(HVUIContactListViewTest, TheHintBarStaysClosedForEveryLaterList) {
    const auto first = openList();
    ASSERT_TRUE(first->infoView());
    // Taken while the hint is showing, because the list must grow by exactly the hint's height
    // once it is removed. The choice is kept in the user defaults, which is how a list opened
    // later knows to leave the hint out.
    const double height = first->listView()->frame().size.height;
    first->removeInfoView();
    EXPECT_EQ(first->listView()->frame().size.height, height + ContactListRows::kHintHeight);
    EXPECT_TRUE(UserDefaults::standard().getBool(ContactListRows::kHintClosedKey));
    EXPECT_FALSE(openList()->infoView());
}

}  // namespace
}  // namespace quenta
