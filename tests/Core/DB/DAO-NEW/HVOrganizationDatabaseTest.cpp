/*
 * Checks the organisation store on a file holding one small tree: browsing, the user's home
 * branch, search, paging and the list of kept members. The fixture writes branches, members and
 * entries by plain SQL, and the tests read them back through the store. Name searches rest on a
 * table of grams, short pieces of the names, which triggers keep in step with the member table and
 * a bulk writer rebuilds; one test holds both ways to the same rows. Further tests ask SQLite for
 * the query plans of the store's statements and fail when a table is walked where an index should
 * be used.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVOrganizationDatabase.h"
#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"
#include "Core/DB/DAO-NEW/HVOrganizationIndexes.h"
#include "Core/DB/DAO-NEW/HVOrganizationNameGrams.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// The user's own mobile number, handed to the store through a callback. Members 505 and 506 both
// carry it, so the user has two places in the tree.
constexpr const char* kMine = "13900000000";

// An organisation file with one small tree, coded as the store codes it:
//   1 root (n_1)
//   ├─ 12 (n_1-n_12): 张三, me (level 2); └─ 120 (n_1-n_12-n_120): 李四, me (level 3)
//   ├─ 123 (n_1-n_123), a sibling whose code begins with 12's: Li_100%
//   └─ it's, an entry of the root
class HVOrganizationDatabaseTest : public test::ManualClockTest {
protected:
    HVOrganizationDatabaseTest() : queue(HVDbHelper("HalvoOrg.db", HVDbSchema::kVersion, folder.path()).getDataBase()) {
        EXPECT_TRUE(HVOrganizationIndexes::createIndexes(*queue));
        execute("insert into organization(org_id, name) values (7, 'Org')");
        branch(1, 0, "n_1", 0);
        branch(12, 1, "n_1-n_12", 1);
        branch(120, 12, "n_1-n_12-n_120", 2);
        branch(123, 1, "n_1-n_123", 1);
        member(501, "张三", "13800001111", 1001, 12, "n_1-n_12-m_张三", 2);
        member(502, "李四", "13912345678", 1002, 120, "n_1-n_12-n_120-m_李四", 3);
        member(503, "Li_100%", "13800002222", 1003, 123, "n_1-n_123-m_Li_100%", 2);
        member(504, "it's", "13700000000", 1004, 1, "n_1-m_it's", 1);
        member(505, "me", kMine, 1005, 12, "n_1-n_12-m_me", 2);
        member(506, "me too", kMine, 1006, 120, "n_1-n_12-n_120-m_me too", 3);
    }

    void execute(const std::string& sql) {
        // ASSERT_TRUE returns from the lambda alone: a failed statement is reported, but the test
        // that called execute goes on.
        queue->updateDatabase([&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage(); });
    }
    // Adds a row of type 0. The code is the parent's code plus "-n_" and the id, and the caller
    // has to pass it that way, since subtree counts and searches under a node depend on it. No
    // path is set.
    void branch(int64_t id, int64_t parent, const std::string& code, int level) {
        queue->updateDatabase([&](SQLiteDatabase& db) {
            db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, code, type, level) "
                             "values (?, ?, 7, ?, ?, 0, ?)",
                             id, parent, "b" + std::to_string(id), code, level);
        });
    }
    // Writes two rows: the member, and its entry in the tree, of type 1, which points to the
    // member through member_id. The two ids are different numbers: 501 is the person and 1001 the
    // place in the tree, so one person can have several entries.
    void member(int64_t id, const std::string& name, const std::string& mobile, int64_t entry, int64_t parent,
                const std::string& code, int level) {
        queue->updateDatabase([&](SQLiteDatabase& db) {
            db.executeUpdate("insert into organizationMember(member_id, org_id, name, mobile) values (?, 7, ?, ?)", id,
                             name, mobile);
            db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, code, type, member_id, "
                             "level) values (?, ?, 7, ?, ?, 1, ?, ?)",
                             entry, parent, name, code, id, level);
        });
    }
    // Takes the count first and then fetches each hit by its row, so a comparison checks the two
    // methods against each other. A count that is too high shows as "(none)" and one that is too
    // low loses names.
    std::vector<std::string> searchNames(const std::string& key, const Number& org, const Number& node) const {
        std::vector<std::string> names;
        const uint32_t count = database.numberOfMembersForSearchKey(key, org, node);
        for (uint32_t row = 0; row < count; ++row) {
            const auto found = database.memberForSearchAtRow(row, key, org, node);
            names.push_back(found ? found->name().value_or("") : "(none)");
        }
        return names;
    }

    // The order of these members matters: queue opens its file inside folder, and database is
    // built from queue. They are destroyed in reverse, so the folder outlives both.
    test::TemporaryFolder folder;
    std::shared_ptr<HVDatabaseQueue> queue;
    HVOrganizationDatabase database{queue, [] { return std::string(kMine); }};
};

TEST_F(HVOrganizationDatabaseTest, ABranchCountsTheEntriesOfItsWholeSubtreeButNotAPrefixSibling) {
    const auto twelve = database.getOrganizationStructByID(12);
    ASSERT_TRUE(twelve);
    // The four are 501 and 505 directly under 12, and 502 and 506 under 120. The code of 123,
    // "n_1-n_123", also begins with "n_1-n_12", so comparing codes without the separator would
    // count 503 as well and give 5.
    EXPECT_EQ(twelve->memberCount, 4);
    EXPECT_FALSE(twelve->unfold.has_value());
    EXPECT_EQ(database.getOrganizationStructByID(123)->memberCount, 1);
    EXPECT_EQ(database.getOrganizationStructByID(1)->memberCount, 6);
    // 1002 is the id of an entry, not of a branch or a member. The same lookup serves both kinds
    // of row and brings the member along for an entry.
    const auto entry = database.getOrganizationStructByID(1002);
    ASSERT_TRUE(entry && entry->orgMember);
    EXPECT_EQ(entry->orgMember->name(), "李四");
    EXPECT_FALSE(database.getOrganizationStructByID(99));
}

// The user's entries are 505 at level 2 under branch 12 and 506 at level 3 under branch 120. The
// lower level wins, so the home branch is 12, with or without the organisation given. Organisation
// 8 has no entry of the user and gives none.
TEST_F(HVOrganizationDatabaseTest, TheHomeBranchIsTheParentOfTheUsersEntryNearestTheRoot) {
    ASSERT_TRUE(database.getHomeBranch());
    EXPECT_EQ(database.getHomeBranch()->structID, 12);
    EXPECT_EQ(database.getHomeBranch(7)->structID, 12);
    EXPECT_FALSE(database.getHomeBranch(8));
    EXPECT_EQ(database.getOrganizationMemberByMobile(kMine)->memberID(), 505);
    // getParentStruct takes a member id, here 502, and not the id of the member's entry.
    EXPECT_EQ(database.getParentStruct(502)->structID, 120);
}

TEST_F(HVOrganizationDatabaseTest, TheParentPathIsThatOfTheBranchGetParentStructFinds) {
    // Branch 12 gets the path "Org-b12", for example. Branch 120 is left out, so the members below
    // it have a parent whose path is unset.
    execute("update organizationTree set path = 'Org-' || name where type = 0 and struct_id <> 120");
    // 507's first entry (nearest the root) hangs under a branch that is not stored, its second under 12.
    member(507, "王五", "13600000000", 1007, 999, "n_999-m_王五", 1);
    execute("insert into organizationTree(struct_id, parent_id, org_id, name, code, type, member_id, level) "
            "values (1008, 12, 7, '王五', 'n_1-n_12-m_王五', 1, 507, 2)");
    // Compares the two methods for each member instead of listing paths, so they must agree on
    // which entry decides. 999 is no stored member, and both must find nothing for it.
    for (const int64_t member : {501, 502, 503, 504, 505, 506, 507, 999}) {
        const auto parent = database.getParentStruct(member);
        EXPECT_EQ(database.getParentPath(member), parent ? parent->path : std::nullopt) << member;
    }
    // The level 1 entry comes first but its branch 999 does not exist, so the level 2 entry under
    // 12 supplies the path.
    EXPECT_EQ(database.getParentPath(507), "Org-b12");
    EXPECT_EQ(database.getParentPath(502), std::nullopt) << "a branch without a path";
}

// A page's members are read together: each entry gets its own member, an entry whose member row is
// missing gets none, and two entries of one member both get it.
TEST_F(HVOrganizationDatabaseTest, EveryEntryOfAPageCarriesItsOwnMember) {
    // Entry 1010 points to member 999, which has no row. Entry 1011 gives member 501 a second
    // place under the same branch.
    execute("insert into organizationTree(struct_id, parent_id, org_id, name, code, type, member_id, level) values "
            "(1010, 12, 7, 'gone', 'n_1-n_12-m_gone', 1, 999, 2), "
            "(1011, 12, 7, '张三', 'n_1-n_12-m_张三2', 1, 501, 2)");
    const std::map<int64_t, std::optional<std::string>> mobileOfEntry{
            {1001, "13800001111"}, {1005, kMine}, {1010, std::nullopt}, {1011, "13800001111"}};
    // Pages of 1 keep the two entries of member 501 apart. In code order, pages of 2 put 1010
    // beside 1005, and then 1001 beside 1011, which share a member. A page of 10 holds all four.
    for (const uint32_t pageSize : {1u, 2u, 10u}) {
        std::map<int64_t, std::optional<std::string>> seen;
        for (uint32_t first = 0; first < 4; first += pageSize) {
            for (const auto& entry : database.childsWithType(1, first, 12, pageSize)) {
                if (entry->orgMember) {
                    EXPECT_EQ(entry->orgMember->memberID(), entry->orgMemberID) << *entry->structID;
                }
                seen[*entry->structID] = entry->orgMember ? entry->orgMember->mobile() : std::nullopt;
            }
        }
        // Comparing whole maps also catches an entry that was left out or came from another
        // branch.
        EXPECT_EQ(seen, mobileOfEntry) << "pages of " << pageSize;
    }
}

TEST_F(HVOrganizationDatabaseTest, ChildrenComeInCodeOrderPageByPageWithTheirMembers) {
    // The arguments are the type, the first row, the parent and the page size. "n_1-n_12" sorts
    // before "n_1-n_123", so 12 comes first.
    const auto branches = database.childsWithType(0, 0, 1, 10);
    ASSERT_EQ(branches.size(), 2u);
    EXPECT_EQ(branches[0]->structID, 12);
    EXPECT_EQ(branches[1]->structID, 123);
    EXPECT_EQ(database.childsWithType(0, 1, 1, 10).size(), 1u);
    EXPECT_TRUE(database.childsWithType(0, 2, 1, 10).empty());
    const auto entries = database.childsWithType(1, 0, 12, 10);
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_TRUE(entries[0]->orgMember);
    EXPECT_EQ(entries[0]->orgMember->mobile(), kMine);  // "m_me" sorts before "m_张三"
    // No parent, 0 and -1 all stand for the top of the tree, where the one branch is 1, stored
    // with parent 0.
    for (const Number& top : {Number(), Number(0), Number(-1)}) {
        EXPECT_EQ(database.numberOfChildrenWithType(0, top), 1u);
        EXPECT_EQ(database.childWithType(0, 0, top)->structID, 1);
    }
    EXPECT_EQ(database.numberOfChildrenWithType(1, 12), 2u);
}

TEST_F(HVOrganizationDatabaseTest, TheSearchFindsTheKeyLiterallyByMobileOrNameInOrganisationAndNode) {
    // Hits are listed in the order of their names. "%" and "_" are wildcards in an SQL LIKE
    // pattern but must match as plain characters here: as a wildcard, "%" would find all six
    // members. "i_1" matches inside "Li_100%", "li" shows that case is ignored, and the quote must
    // not break the statement.
    const std::map<std::string, std::vector<std::string>> everywhere{
            {"138", {"Li_100%", "张三"}},
            {"13800002", {"Li_100%"}},
            {"li", {"Li_100%"}},
            {"%", {"Li_100%"}},
            {"_", {"Li_100%"}},
            {"i_1", {"Li_100%"}},
            {"it's", {"it's"}},
            {"'", {"it's"}},
            {"张", {"张三"}},
            {"x", {}},
    };
    for (const auto& [key, names] : everywhere) EXPECT_EQ(searchNames(key, std::nullopt, std::nullopt), names) << key;
    // All six mobiles begin with 1, so the node alone decides: under 12 are its own two entries
    // and the two under 120, but not the one under 123.
    EXPECT_EQ(searchNames("1", 7, 12), (std::vector<std::string>{"me", "me too", "张三", "李四"}));
    EXPECT_EQ(searchNames("1", 7, 123), std::vector<std::string>{"Li_100%"});
    EXPECT_TRUE(searchNames("1", 8, std::nullopt).empty());
    // A node that is not stored gives no hits; it must not fall back to a search of everything.
    EXPECT_EQ(database.numberOfMembersForSearchKey("1", std::nullopt, 999), 0u);
}

TEST_F(HVOrganizationDatabaseTest, NameGramsFindOneAndTwoCharacterKeysAndFollowEveryChangeOfTheMembers) {
    int64_t id = 600;
    for (const char* name : {"王伟明", "王伟", "伟王", "王王", "Wang伟", "100%王", "欧阳王伟"}) {
        // The id is raised before its first use, so the names get ids 601 to 607 in this order.
        // The statements further down rename and delete by these numbers.
        ++id;
        member(id, name, "1590000" + std::to_string(id), 1000 + id, 1, "n_1-m_" + std::string(name), 1);
    }
    // The keys cover one, two and three characters, a repeated character, and mixed scripts and
    // signs. Order within the key counts: "王伟" must not find "伟王". "1590000601" goes to the mobile
    // of 601.
    const std::map<std::string, std::vector<std::string>> cases{
            {"王", {"100%王", "伟王", "欧阳王伟", "王伟", "王伟明", "王王"}},
            {"王伟", {"欧阳王伟", "王伟", "王伟明"}},
            {"伟明", {"王伟明"}},
            {"王伟明", {"王伟明"}},
            {"王王", {"王王"}},
            {"WANG", {"Wang伟"}},
            {"g伟", {"Wang伟"}},
            {"%王", {"100%王"}},
            {"0%王", {}},  // begins with a number: searches mobiles
            {"%", {"100%王", "Li_100%"}},
            {"_1", {"Li_100%"}},
            {"1590000601", {"王伟明"}},
            {"赵", {}},
            {"王赵", {}},
    };
    for (const auto& [key, names] : cases) EXPECT_EQ(searchNames(key, std::nullopt, std::nullopt), names) << key;
    // The seven new members hang directly under the root, so a search limited to branch 12 finds
    // none of them.
    EXPECT_EQ(searchNames("王伟", 7, 12), std::vector<std::string>{});

    // Grams follow a replaced, renamed and deleted member.
    execute("replace into organizationMember(member_id, org_id, name) values (601, 7, '赵六')");
    execute("update organizationMember set name = '王赵' where member_id = 602");
    execute("delete from organizationMember where member_id = 603");
    // 601 and 602 have lost the name and 603 never had it in this order, which leaves 607.
    EXPECT_EQ(searchNames("王伟", std::nullopt, std::nullopt), std::vector<std::string>{"欧阳王伟"});
    EXPECT_EQ(searchNames("赵", std::nullopt, std::nullopt), (std::vector<std::string>{"王赵", "赵六"}));
    EXPECT_EQ(searchNames("伟", std::nullopt, std::nullopt), (std::vector<std::string>{"Wang伟", "欧阳王伟"}));
}

TEST_F(HVOrganizationDatabaseTest, RebuildingAnOrganisationsGramsKeepsTheOthersAndTheTriggersFollowLaterChanges) {
    // A member of another organisation, whose grams the rebuild of 7 must leave alone. It has no
    // entry in the tree, and a search without a node finds it all the same.
    execute("insert into organizationMember(member_id, org_id, name) values (701, 8, '王伟')");
    // Organisation 7's members renamed as a bulk writer does: triggers paused, grams rebuilt after.
    const bool rolledBack = queue->inTransaction([](SQLiteDatabase& db, bool& rollback) {
        // The chain stops at the first step that fails and asks for a rollback. Pausing and
        // resuming belong to the same transaction as the rename, so a failure leaves neither stale
        // grams nor paused triggers behind.
        rollback = !(HVOrganizationNameGrams::pause(db) &&
                     db.executeUpdate("update organizationMember set name = name || '王伟' where org_id = 7") &&
                     HVOrganizationNameGrams::rebuildOrganizations(db, {7}) && HVOrganizationNameGrams::resume(db));
    });
    ASSERT_FALSE(rolledBack);
    // The six members of the fixture now end in "王伟", and 701 of organisation 8 is still found
    // next to them.
    EXPECT_EQ(searchNames("王伟", std::nullopt, std::nullopt),
              (std::vector<std::string>{"Li_100%王伟", "it's王伟", "me too王伟", "me王伟", "张三王伟", "李四王伟", "王伟"}));
    EXPECT_EQ(searchNames("张三", std::nullopt, std::nullopt), std::vector<std::string>{"张三王伟"});
    // After the resume the triggers must work again, both for a rename, which removes the old
    // pieces, and for a new member.
    execute("update organizationMember set name = '赵六' where member_id = 701");
    execute("insert into organizationMember(member_id, org_id, name) values (702, 8, '伟大')");
    EXPECT_EQ(searchNames("王伟", 8, std::nullopt), std::vector<std::string>{});
    EXPECT_EQ(searchNames("赵", std::nullopt, std::nullopt), std::vector<std::string>{"赵六"});
    EXPECT_EQ(searchNames("伟大", std::nullopt, std::nullopt), std::vector<std::string>{"伟大"});
}

TEST_F(HVOrganizationDatabaseTest, BulkBuiltGramsAreThoseTheTriggersMake) {
    using namespace std::string_literals;
    // Names that could be cut into characters differently by the triggers and by the bulk code: an
    // empty one, a combining accent, a character beyond 16 bits, zero bytes and broken UTF-8 at
    // either end. The s suffix keeps the bytes after a zero, which a plain C string would lose.
    const std::vector<std::string> names{"王伟明", "王王", "Wang伟", "ABC", "a", "", "e\u0301x", "\U0001F600z", "ab\0cd"s,
                                         "\x80\x80王"s, "x\xC3"s, "\xE4\xBD"s, "\0王"s};
    queue->updateDatabase([&](SQLiteDatabase& db) {
        int64_t id = 800;
        for (const std::string& name : names) {
            ++id;
            // Odd ids go to organisation 8 and even ones to none. The members without an
            // organisation are not covered by rebuilding 7 and 8, so their rows have to survive
            // that pass untouched.
            ASSERT_TRUE(db.executeUpdate("insert into organizationMember(member_id, org_id, name) values (?, ?, ?)", id,
                                         id % 2 ? Number(8) : Number(), name));
        }
        // Member 900 has no name at all, which is a different case from the empty name above.
        ASSERT_TRUE(db.executeUpdate("insert into organizationMember(member_id, org_id) values (900, 8)"));
    });
    auto grams = [&] {
        std::vector<std::string> rows;
        queue->queryInDatabase([&](SQLiteDatabase& db) {
            // The text is read as hex because names with zero bytes or broken UTF-8 might not come
            // through as text. ifnull is needed since joining a null would make the whole row
            // null, and the sort makes two lists comparable.
            SQLiteResultSet found = db.executeQuery(
                    "select hex(gram) || ' ' || hex(name) || ' ' || member_id || ' ' || ifnull(org_id, '-') from "
                    "organizationMember_name_gram order by 1");
            while (found.next()) rows.push_back(found.stringForColumn(0));
        });
        return rows;
    };
    const auto byTriggers = grams();
    // Guards the comparison below, which two empty lists would pass as well.
    EXPECT_GT(byTriggers.size(), 40u);
    // The first pass rebuilds organisations 7 and 8 in place; the second clears everything and
    // lets install fill it again. Both must end with exactly the rows the triggers made.
    for (const bool all : {false, true}) {
        const bool rolledBack = queue->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
            rollback = !(all ? HVOrganizationNameGrams::clear(db) && HVOrganizationNameGrams::install(db)
                             : HVOrganizationNameGrams::rebuildOrganizations(db, {7, 8}));
        });
        ASSERT_FALSE(rolledBack);
        EXPECT_EQ(grams(), byTriggers) << (all ? "all rebuilt" : "organisations rebuilt");
    }
}

TEST_F(HVOrganizationDatabaseTest, PagingAfterAHitGivesTheSameHitsAsCountingToTheirPosition) {
    // Equal names, whose order is their member ids in a name search, and equal names with equal
    // mobiles, whose order is their row ids in a mobile search, across pages of 7; two members
    // without a name come first in a mobile search, and a page after one of them counts.
    for (int64_t id = 700; id < 730; ++id) {
        // Half of the thirty are named "李伟" and half "李伟民". The ten whose id divides by 3, from
        // 702 to 729, share the mobile "15900999"; the others have their own, such as "15900700".
        member(id, id % 2 ? "李伟" : "李伟民", id % 3 ? "15900" + std::to_string(id) : "15900999", 2000 + id, 1, "n_1-m_李伟", 1);
    }
    execute("insert into organizationMember(member_id, org_id, mobile) values (740, 7, '15900740'), (741, 7, '15900741')");
    for (const auto& [key, hits] : std::map<std::string, size_t>{{"李伟", 30}, {"15900", 32}}) {
        // A page of 100 holds all hits, and this one list is the reference for the smaller pages.
        const auto all = database.membersForSearch(0, 100, key, std::nullopt, std::nullopt);
        ASSERT_EQ(all.size(), hits) << key;
        ASSERT_EQ(database.numberOfMembersForSearchKey(key, std::nullopt, std::nullopt), hits) << key;
        // first takes the values 1, 7, 14, 21 and 28. The start at 1 puts a page right after the
        // first hit, and the last page is a short one: 2 of 30 hits, or 4 of 32.
        for (uint32_t first = 1; first < hits; first += first < 7 ? 6 : 7) {
            // The extra argument is the member id of the hit just before the page, from which the
            // search goes on; without it the store has to count its way to the position.
            const auto after = database.membersForSearch(first, 7, key, std::nullopt, std::nullopt, all[first - 1]->memberID());
            const auto counted = database.membersForSearch(first, 7, key, std::nullopt, std::nullopt);
            ASSERT_EQ(after.size(), std::min<size_t>(7, hits - first)) << key << " " << first;
            ASSERT_EQ(counted.size(), after.size()) << key << " " << first;
            for (size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i]->memberID(), all[first + i]->memberID()) << key << " " << first + i;
                EXPECT_EQ(counted[i]->memberID(), all[first + i]->memberID()) << key << " " << first + i;
            }
        }
    }
    // The same for the children of a node, after a child.
    const auto children = database.childsWithType(1, 0, 1, 100);
    ASSERT_EQ(children.size(), 31u);  // it's and the thirty
    // The thirty entries share one code, so each of these pages begins inside a run of equal codes
    // and must go on after the given child without repeating or skipping any.
    for (uint32_t first = 5; first < 31; first += 5) {
        const auto after = database.childsWithType(1, first, 1, 5, children[first - 1]->structID);
        ASSERT_EQ(after.size(), std::min<size_t>(5, 31 - first));
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i]->structID, children[first + i]->structID);
    }
}

// Adding a member that is already kept reports false, as does a null member. Kept members are
// looked up by mobile number, and keep with false as its second argument takes the member off the
// list.
TEST_F(HVOrganizationDatabaseTest, KeepingAMemberTwiceFailsAndRemovingItByMobileSucceeds) {
    const auto zhang = database.getOrganizationMemberByID(501);
    EXPECT_TRUE(database.keep(zhang, true));
    EXPECT_FALSE(database.keep(zhang, true));
    EXPECT_TRUE(database.isMemberKeeped("13800001111"));
    EXPECT_EQ(database.getAllKeepedMembers().size(), 1u);
    EXPECT_TRUE(database.keep(zhang, false));
    EXPECT_FALSE(database.isMemberKeeped("13800001111"));
    EXPECT_FALSE(database.keep(nullptr, true));
}

// The steps of a statement's query plan; every placeholder becomes the first, so one value binds them all.
std::vector<std::string> planOf(HVDatabaseQueue& queue, std::string_view statement) {
    std::string sql = "EXPLAIN QUERY PLAN ";
    for (size_t at = 0; at < statement.size(); ++at) {
        if (statement[at] != '?') {
            sql += statement[at];
            continue;
        }
        // Any digits after the mark are skipped, so "a = ? and b = ?2" becomes "a = ?1 and b =
        // ?1". The value bound does not matter, because the statement is explained and not run.
        sql += "?1";
        while (at + 1 < statement.size() && std::isdigit(static_cast<unsigned char>(statement[at + 1]))) ++at;
    }
    // Column 3 of a plan row is the text of the step, such as "SEARCH ... USING INDEX ...", and
    // the tests match on that text.
    std::vector<std::string> plan;
    queue.queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = statement.find('?') == std::string_view::npos ? db.executeQuery(sql)
                                                                               : db.executeQuery(sql, int64_t{1});
        while (rows.next()) plan.push_back(rows.stringForColumn(3));
    });
    return plan;
}

TEST_F(HVOrganizationDatabaseTest, NoBrowseOrCountReadsAWholeTable) {
    const std::vector<std::string_view> statements{
            HVOrganizationDatabase::kChildrenPage, HVOrganizationDatabase::kChildrenPageAfter, HVOrganizationDatabase::kChildrenCount,
            HVOrganizationDatabase::kSubtreeMemberCount, HVOrganizationDatabase::kMobileSearchPageAfter,
            HVOrganizationDisplayTable::kVisibleRowsPage,
            HVOrganizationDisplayTable::kVisibleRowsCount};
    for (std::string_view statement : statements) {
        const auto plan = planOf(*queue, statement);
        // An empty plan would pass the loop below without a single check.
        ASSERT_FALSE(plan.empty()) << statement;
        for (const auto& step : plan) {
            // rfind with position 0 tests the beginning of the text. SCAN means that a whole table
            // or index is walked; TEMP B-TREE means that rows are sorted after being read, so a
            // page would cost as much as the full list.
            EXPECT_EQ(step.rfind("SCAN", 0), std::string::npos) << statement << ": " << step;
            EXPECT_EQ(step.find("TEMP B-TREE"), std::string::npos) << statement << ": " << step;
        }
    }
}

// A page's members are found by id: only the list of ids is walked, never the member table.
TEST_F(HVOrganizationDatabaseTest, APagesMembersAreFoundThroughTheMemberIdIndex) {
    const auto plan = planOf(*queue, HVOrganizationDatabase::kMembersOfIds);
    ASSERT_FALSE(plan.empty());
    for (const auto& step : plan) {
        // Steps on other tables are passed over, since walking the short list of ids is allowed.
        // Each step on the member table must enter an index by member_id.
        if (step.find("organizationMember") == std::string::npos) continue;
        EXPECT_EQ(step.rfind("SEARCH organizationMember USING INDEX", 0), 0u) << step;
        EXPECT_NE(step.find("(member_id=?)"), std::string::npos) << step;
    }
}

// The home branch is looked up each time the browser changes node: reading every row of the
// organisation there made opening a branch of a large directory cost tens of milliseconds. The
// entries found are few, so their sort by level is left to a small temporary tree.
TEST_F(HVOrganizationDatabaseTest, LookUpsByMobileReadOnlyTheMembersEntries) {
    for (std::string_view statement : {HVOrganizationDatabase::kEntriesOfMobile, HVOrganizationDatabase::kParentsOfMobile,
                                       HVOrganizationDatabase::kParentsOfMobileInOrganization}) {
        const auto plan = planOf(*queue, statement);
        ASSERT_FALSE(plan.empty()) << statement;
        for (const auto& step : plan) {
            EXPECT_EQ(step.rfind("SCAN", 0), std::string::npos) << statement << ": " << step;
            // The tree has to be entered by member id, so the cost grows with the entries of the
            // members found and not with the size of the organisation.
            if (step.find("organizationTree") != std::string::npos) {
                EXPECT_NE(step.find("organizationTree_member_index (member_id=?)"), std::string::npos) << statement << ": " << step;
            }
        }
    }
}

}  // namespace
}  // namespace quenta
