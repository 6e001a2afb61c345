/*
 * Checks the display side of the organisation store: which rows are visible after folding and
 * unfolding, which entries are ticked, how branch counts behave, and how creating, deleting and
 * searching act on them. A display is started with reloadPersonalOrganization, after which rows
 * are addressed by their current position, so the tests look the position up again before each
 * use. Ticks count at once but reach the file later; marksWritten() stands between a tick and a
 * query that reads the selected column. Expected numbers follow from the small tree the fixture
 * builds.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/Core/Business/OrganisationStoreFixture.h"

namespace quenta {
namespace {

using namespace test::OrganisationFile;

// Root 1 with branches 10, 104 (same seq as 10, an id that begins with 10's), 11 and 12, entries
// 21-24 of members with mobiles and 25 of one without; branch 10 holds branch 100 and entries 31
// and 32; branch 100 holds entry 41 of the same member as 31.
class HVOrganizationDisplayTest : public test::OrganisationStoreFixture {
protected:
    HVOrganizationDisplayTest() {
        branch(1, 0, "Root");
        branch(10, 1, "Ten", 1);
        branch(104, 1, "Hundred-four", 1);
        branch(11, 1, "Eleven", 2);
        branch(12, 1, "Twelve", 3);
        for (int i = 1; i <= 4; ++i) entry(20 + i, 1, 200 + i, "m" + std::to_string(i), "1380000000" + std::to_string(i));
        entry(25, 1, 205, "no mobile", "");
        branch(100, 10, "Hundred");
        entry(31, 10, 301, "Zhang", "13911110000");
        entry(32, 10, 302, "Wang", "13922220000");
        entry(41, 100, 301, "Zhang", "13911110000");
        code();
    }

    // Reads the display row by row. A row without a node or id becomes -1, so a gap shows up in
    // the comparison instead of shortening the list.
    std::vector<int64_t> visibleRows() const {
        std::vector<int64_t> ids;
        for (uint32_t row = 0; row < store()->numberOfRowForDisplay(); ++row) {
            const auto node = store()->structForDisplayAtRow(row);
            ids.push_back(node ? node->structID.value_or(-1) : -1);
        }
        return ids;
    }
    // The display row of a node.
    uint32_t rowOf(int64_t structId) const {
        // For a node that is not visible the result equals the number of visible rows, which one
        // test uses as its sign of absence. Positions shift with each fold and unfold, so a result
        // should not be kept.
        const auto rows = visibleRows();
        return static_cast<uint32_t>(std::find(rows.begin(), rows.end(), structId) - rows.begin());
    }
    static std::shared_ptr<HVModelOrganizationStruct> node(int64_t id) { return store()->getOrganizationStructByID(id); }
    static std::shared_ptr<HVModelOrganizationMember> member(int64_t id) { return store()->getOrganizationMemberByID(id); }
    // Reads the file's column, so ticks not yet written are missing from it.
    static std::vector<std::string> selected() {
        return texts("select struct_id from organizationTree where selected = 1 order by struct_id");
    }
};

// Entries come before branches, and Wang (32) before Zhang (31), as the codes sort.
TEST_F(HVOrganizationDisplayTest, UnfoldingShowsTheChildrenWithAMobileFoldingHidesTheSubtree) {
    store()->reloadPersonalOrganization(std::nullopt);
    EXPECT_EQ(visibleRows(), std::vector<int64_t>{1});
    // The returned count includes entry 25, which has no mobile and gets no visible row: nine
    // children, eight new rows.
    EXPECT_EQ(store()->unfoldTheStructAtRow(0), 9u);  // 4 branches, 5 entries
    EXPECT_EQ(visibleRows(), (std::vector<int64_t>{1, 21, 22, 23, 24, 10, 104, 11, 12}));
    EXPECT_EQ(node(1)->unfold, 1);

    EXPECT_EQ(store()->unfoldTheStructAtRow(rowOf(10)), 3u);
    EXPECT_EQ(store()->unfoldTheStructAtRow(rowOf(100)), 1u);
    EXPECT_EQ(visibleRows(), (std::vector<int64_t>{1, 21, 22, 23, 24, 10, 32, 31, 100, 41, 104, 11, 12}));
    // Four rows vanish: 32, 31, 100 and the 41 beneath it.
    EXPECT_EQ(store()->foldTheStructAtRow(rowOf(10)), 4u);
    EXPECT_EQ(visibleRows(), (std::vector<int64_t>{1, 21, 22, 23, 24, 10, 104, 11, 12}));
    store()->unfoldTheStructAtRow(rowOf(10));
    // Folding branch 10 also folded branch 100 inside it, so unfolding 10 again leaves 41 hidden.
    EXPECT_EQ(visibleRows(), (std::vector<int64_t>{1, 21, 22, 23, 24, 10, 32, 31, 100, 104, 11, 12}));
    EXPECT_EQ(node(100)->unfold, 0);

    // Naming the organisation shows the root already unfolded by one level, whereas the reload
    // without one showed the root alone. Deeper unfolding is gone either way.
    store()->reloadPersonalOrganization(test::OrganisationStoreFixture::kOrg);
    EXPECT_EQ(visibleRows(), (std::vector<int64_t>{1, 21, 22, 23, 24, 10, 104, 11, 12}));
}

// Ticks a whole tree, takes one member out and puts it back, and checks counts both before and
// after the marks are written.
TEST_F(HVOrganizationDisplayTest, TickingGoesDownUntickingGoesDownAndUp) {
    store()->reloadPersonalOrganization(test::OrganisationStoreFixture::kOrg);
    store()->unfoldTheStructAtRow(rowOf(10));
    store()->unfoldTheStructAtRow(rowOf(100));
    store()->selectTheStruct(*node(1));
    // Eight entries are ticked but they belong to seven people, because entries 31 and 41 are the
    // same member.
    EXPECT_EQ(store()->numOfSelectMembers(), 8u);
    EXPECT_EQ(store()->getAllSelectMembers().size(), 7u);
    marksWritten();
    EXPECT_EQ(integer("select count(*) from organizationTree where selected = 0"), 0);
    EXPECT_EQ(store()->numOfSelectMembers(), 8u);
    EXPECT_EQ(store()->getAllSelectMembers().size(), 7u);

    store()->deselectTheMember(*member(301));
    EXPECT_FALSE(store()->memberIsSelected(*member(301)));
    marksWritten();
    // Unticking member 301 clears both of its entries and the branches above them, 100, 10 and 1.
    // Entry 32 and the other branches keep their marks.
    EXPECT_EQ(selected(), (std::vector<std::string>{"11", "12", "21", "22", "23", "24", "25", "32", "104"}));
    EXPECT_FALSE(store()->memberIsSelected(*member(301)));
    store()->selectTheMember(*member(301));
    EXPECT_TRUE(store()->memberIsSelected(*member(301)));
    marksWritten();
    // Ticking the member again does not tick its branches, even though all entries below 10 are
    // now selected.
    EXPECT_EQ(integer("select selected from organizationTree where struct_id = 10"), 0);

    store()->deselectTheStruct(*node(12));
    marksWritten();
    EXPECT_EQ(integer("select selected from organizationTree where struct_id = 1"), 0);
    HVOrganizaionManager::resetSelected();
    EXPECT_EQ(store()->numOfSelectMembers(), 0u);
}

// A tick of a branch marks its subtree: the count of selected member entries comes from the
// marks over what the file holds, the same before and after the marks are written.
TEST_F(HVOrganizationDisplayTest, TheSelectedCountOfOverlappingTicksIsTheFilesOnceWritten) {
    // Each helper returns a step to be run later, and the node is read when the step runs, not
    // when the table is built.
    const auto tick = [](int64_t id) { return [id] { store()->selectTheStruct(*node(id)); }; };
    const auto untick = [](int64_t id) { return [id] { store()->deselectTheStruct(*node(id)); }; };
    const auto tickMember = [](int64_t id) { return [id] { store()->selectTheMember(*member(id)); }; };
    const auto untickMember = [](int64_t id) { return [id] { store()->deselectTheMember(*member(id)); }; };
    const auto written = [this] { marksWritten(); };
    // The numbers are member entries: 8 in all, 3 under branch 10 and 1 of those under 100. So
    // root without 10 is 5, ticking 100 again makes 6, and the root without member 301 is 8 - 2 =
    // 6. A member ticked inside a ticked branch is not counted twice, and an empty branch adds
    // nothing.
    const struct {
        const char* name;
        std::vector<std::function<void()>> steps;
        uint32_t selected;
    } cases[] = {
        {"the root", {tick(1)}, 8},
        {"the root but a branch", {tick(1), untick(10)}, 5},
        {"a branch, then a member inside it twice", {tick(10), tickMember(301)}, 3},
        {"the root but a member of two entries", {tick(1), untickMember(301)}, 6},
        {"a branch ticked inside an unticked one", {tick(1), untick(10), tick(100)}, 6},
        {"an empty branch after the clearing", {tick(100), [] { HVOrganizaionManager::resetSelected(); }, tick(11)}, 0},
        {"a written root, then a branch unticked", {tick(1), written, untick(10)}, 5},
        {"a written branch, then a member unticked", {tick(10), written, untickMember(301)}, 1},
        {"a written branch, then an empty one", {tick(10), written, tick(12)}, 3},
        {"a written member, then its branch unticked and the root ticked", {tickMember(302), written, untick(10), tick(1)}, 8},
    };
    store()->reloadPersonalOrganization(kOrg);
    for (const auto& c : cases) {
        // Clears the marks and waits until that is written, so a case does not start with the
        // ticks of the one before.
        HVOrganizaionManager::resetSelected();
        marksWritten();
        for (const auto& step : c.steps) step();
        // Checked before the remaining marks are written, so this number has to combine them with
        // the file. The next two checks compare it with the file itself and with the store after
        // the writing.
        EXPECT_EQ(store()->numOfSelectMembers(), c.selected) << c.name << ": shown at once";
        marksWritten();
        EXPECT_EQ(integer("select count(*) from organizationTree where type = 1 and selected = 1"), c.selected) << c.name << ": written";
        EXPECT_EQ(store()->numOfSelectMembers(), c.selected) << c.name;
    }
}

// The counts are member entries in the whole subtree, 8, 3 and 1 for branches 1, 10 and 100. Ticks
// and folds must leave them alone, while writes to the tree must change them.
TEST_F(HVOrganizationDisplayTest, BranchMemberCountsStayRightAcrossTicksFoldsAndWritesOfTheTree) {
    const auto counts = [] {
        return std::vector<int64_t>{node(1)->memberCount.value_or(-1), node(10)->memberCount.value_or(-1),
                                    node(100)->memberCount.value_or(-1)};
    };
    store()->reloadPersonalOrganization(kOrg);
    EXPECT_EQ(counts(), (std::vector<int64_t>{8, 3, 1}));
    store()->unfoldTheStructAtRow(rowOf(10));
    store()->selectTheStruct(*node(10));
    store()->foldTheStructAtRow(rowOf(10));
    HVOrganizaionManager::resetSelected();
    EXPECT_EQ(counts(), (std::vector<int64_t>{8, 3, 1}));
    marksWritten();
    EXPECT_EQ(counts(), (std::vector<int64_t>{8, 3, 1}));

    // A member entry written while a read that began before it goes on: that read counts what it
    // sees, later reads count the entry.
    // The store is taken before the read begins: its look-up takes a lock that its opening holds
    // while it reads.
    const auto organisations = store();
    // The row is inserted without the store, so its code is put together here from the parent's
    // code.
    const std::string entry = "insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id, code) "
                              "values (33, 10, 7, 'Li', 1, 303, '" + codeOf(10) + "-m_Li')";
    organisations->dbQueue()->queryInSnapshot([&](SQLiteDatabase&) {
        EXPECT_EQ(organisations->getOrganizationStructByID(10)->memberCount, 3);
        // Writes while the snapshot is still open. Inside it branch 10 keeps counting 3, and after
        // it 4, with the root going from 8 to 9.
        organisations->dbQueue()->updateDatabase([&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(entry)); });
        EXPECT_EQ(organisations->getOrganizationStructByID(10)->memberCount, 3);
    });
    EXPECT_EQ(counts(), (std::vector<int64_t>{9, 4, 1}));

    EXPECT_TRUE(store()->deleteOrgStructsResponse({100}));  // its entry moves to the root
    // The entry of branch 100 moves and is not lost, so the root stays at 9 while branch 10 falls
    // from 4 to 3.
    EXPECT_EQ(node(1)->memberCount, 9);
    EXPECT_EQ(node(10)->memberCount, 3);
}

// The two rows name each other as parent. A walk that did not notice would never return, so
// reaching the end is the result.
TEST_F(HVOrganizationDisplayTest, TheAncestorWalkOfAnUntickEndsOnACycleOfDisplayRows) {
    execute("insert into orgDisplayTree(struct_id, parent_id) values (900, 901), (901, 900)");
    auto looped = node(41);
    looped->parentID = 900;
    store()->deselectTheStruct(*looped);
    SUCCEED();
}

// Branch 10 is left unfolded, 100 is folded after having been open, and 11 was never opened. A new
// branch is put under each.
TEST_F(HVOrganizationDisplayTest, ABranchCreatedShowsAsItsParentIsUnfoldedFoldedOrNeverOpened) {
    store()->reloadPersonalOrganization(test::OrganisationStoreFixture::kOrg);
    store()->unfoldTheStructAtRow(rowOf(10));
    store()->unfoldTheStructAtRow(rowOf(100));
    store()->foldTheStructAtRow(rowOf(100));
    auto created = [](int64_t id, int64_t parent) {
        auto node = std::make_shared<HVModelOrganizationStruct>();
        node->structID = id;
        node->parentID = parent;
        node->orgID = test::OrganisationStoreFixture::kOrg;
        node->type = 0;
        node->name = "new " + std::to_string(id);
        return node;
    };
    marksWritten();
    EXPECT_TRUE(store()->createOrgStructResponse(created(500, 10)));   // unfolded
    EXPECT_TRUE(store()->createOrgStructResponse(created(501, 100)));  // folded
    EXPECT_TRUE(store()->createOrgStructResponse(created(502, 11)));   // never unfolded
    // A parent that does not exist makes the creation fail, and no tree row may be left behind.
    EXPECT_FALSE(store()->createOrgStructResponse(created(503, 999)));
    // Branch 502 is missing from the expected list because a parent that was never unfolded has no
    // display rows for its children; a folded parent has them, marked hidden.
    EXPECT_EQ(texts("select struct_id || ':' || hidden from orgDisplayTree where struct_id >= 500 order by struct_id"),
              (std::vector<std::string>{"500:0", "501:1"}));
    EXPECT_EQ(codeOf(500), "n_1-n0001_10-n_500");
    EXPECT_EQ(integer("select level from organizationTree where struct_id = 501"), 3);
    EXPECT_EQ(integer("select count(*) from organizationTree where struct_id = 503"), 0);
    EXPECT_NE(rowOf(500), visibleRows().size());
}

TEST_F(HVOrganizationDisplayTest, DeletingABranchMovesItsEntriesToTheRootAndSparesAPrefixSibling) {
    store()->reloadPersonalOrganization(test::OrganisationStoreFixture::kOrg);
    marksWritten();
    // Makes sure the trap is set: the code ending in 104 begins with the one ending in 10, so a
    // deletion by bare code prefix would take the sibling too.
    ASSERT_EQ(codeOf(104).rfind(codeOf(10), 0), 0u);
    // Branch 100 goes with its parent, and the unknown id 12345 does not make the deletion fail.
    EXPECT_TRUE(store()->deleteOrgStructsResponse({10, 12345}));
    EXPECT_EQ(integer("select count(*) from organizationTree where struct_id in (10, 100)"), 0);
    EXPECT_EQ(integer("select count(*) from organizationTree where struct_id = 104"), 1);
    // Ordered by id, not by code. Entries 31 and 41 of the same member both survive and end up
    // with equal codes.
    EXPECT_EQ(texts("select code from organizationTree where struct_id in (31, 32, 41) order by struct_id"),
              (std::vector<std::string>{"n_1-m_Zhang", "n_1-m_Wang", "n_1-m_Zhang"}));
    EXPECT_EQ(integer("select count(*) from organizationTree where struct_id in (31, 32, 41) and parent_id = 1 and "
                      "level = 1 and seq = 0"),
              3);
    // The root is unfolded, so the moved entries need display rows as well.
    EXPECT_EQ(integer("select count(*) from orgDisplayTree where struct_id in (31, 32, 41)"), 3);
}

TEST_F(HVOrganizationDisplayTest, TheSearchListsMembersByMobileOrNameMatchingTheKeyLiterally) {
    auto names = [](const std::optional<std::string>& key, const Number& org) {
        store()->startSearchWithKey(key, org);
        std::vector<std::string> found;
        for (uint32_t row = 0; row < store()->numberOfRowForSearch(); ++row) {
            found.push_back(store()->memberForSearchAtRow(row)->name().value_or(""));
        }
        return found;
    };
    EXPECT_EQ(names("1380", std::nullopt), (std::vector<std::string>{"m1", "m2", "m3", "m4"}));
    // The match ignores case and lists a member once, though this one has two entries.
    EXPECT_EQ(names("zh", test::OrganisationStoreFixture::kOrg), std::vector<std::string>{"Zhang"});
    EXPECT_TRUE(names("zh", 8).empty());
    EXPECT_TRUE(names("'", std::nullopt).empty());
    // As SQL wildcards the percent sign and the underscore would match the members here; taken
    // literally they match none.
    EXPECT_TRUE(names("%", std::nullopt).empty());
    EXPECT_EQ(names("_", std::nullopt), std::vector<std::string>{});
    // Unlike the display, the search also lists a member without a mobile.
    EXPECT_EQ(names("no mob", std::nullopt), std::vector<std::string>{"no mobile"});
    EXPECT_TRUE(names(std::nullopt, std::nullopt).empty());
    // A search without a key shows no rows but does not replace the one before it, whose single
    // hit is still counted here.
    EXPECT_EQ(store()->numberOfRowForSearchInner(), 1u);  // the previous search is kept
}

}  // namespace
}  // namespace quenta
