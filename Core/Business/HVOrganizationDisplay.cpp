// The display tree of the directory screen, the selection of branches and members, the search.
#include <algorithm>
#include <set>
#include <unordered_set>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"
#include "Core/DB/DAO-NEW/HVOrganizationRows.h"
#include "Platform/Foundation/ScreenWrites.h"

namespace quenta {

namespace {
using HVOrganizationDisplayTable::subtreeHigh;
using HVOrganizationDisplayTable::subtreeLow;

// A query that finds no row reads as 0, so a node without a display row, for instance, counts as
// one whose child_init is not set.
int64_t firstInteger(SQLiteResultSet rows) { return rows.next() ? rows.longForColumn(0) : 0; }

// The selected member entries through their index by code, and the condition of a stretch of code
// order (two bounds) or of the rows without a code.
constexpr std::string_view kSelectedCount = "SELECT count(*) FROM organizationTree b WHERE b.selected = 1 AND b.type = 1";
// The low bound belongs to the stretch and the high bound does not, so two stretches that meet at
// a bound never count a row twice.
constexpr std::string_view kInStretch = " AND b.code >= ? AND b.code < ?";
// A NULL code is neither above nor below a bound in SQL, so kInStretch misses these rows whatever
// its bounds are. A sum or listing over the stretches needs this condition beside it.
constexpr std::string_view kUncoded = " AND b.code IS NULL";
// Above every code (no UTF-8 text begins with this byte).
constexpr std::string_view kAfterEveryCode = "\xF5";

// The result lives until the end of the full expression it is built in, which covers the query
// call it is passed to. A string_view kept from it any longer would dangle.
std::string with(std::string_view statement, std::string_view condition) { return std::string(statement).append(condition); }

struct Stretch {
    std::string low;
    std::string high;
};

// The stretches of code order outside the subtrees of the branches (none inside another's); rows
// without a code lie outside them too.
std::vector<Stretch> outsideSubtrees(std::vector<std::string> branchCodes) {
    // The sort lets one pass find the gaps, each running from the end of one subtree to the start
    // of the next. Branches B and A give three stretches: from the empty string to the low bound
    // of A, from the high bound of A to the low bound of B, and from the high bound of B to
    // kAfterEveryCode. No branch at all gives a single stretch over every code.
    std::sort(branchCodes.begin(), branchCodes.end());
    std::vector<Stretch> stretches;
    std::string low;
    for (const auto& code : branchCodes) {
        stretches.push_back({low, subtreeLow(code)});
        low = subtreeHigh(code);
    }
    stretches.push_back({low, std::string(kAfterEveryCode)});
    return stretches;
}

// The member entries selected in the file outside the subtrees: only the selected rows around
// them are visited.
int64_t selectedOutside(SQLiteDatabase& db, const std::vector<std::string>& branchCodes) {
    int64_t selected = firstInteger(db.executeQuery(with(kSelectedCount, kUncoded)));
    for (const auto& stretch : outsideSubtrees(branchCodes))
        selected += firstInteger(db.executeQuery(with(kSelectedCount, kInStretch), stretch.low, stretch.high));
    return selected;
}
}  // namespace

// The display rows and selection marks change as the person taps: each change is shown at once
// through the unwritten marks (read from the file, changed in memory) and written on the screens'
// writes queue, so that another writer holding the file (a download, say) holds back no tap.

HVOrganizationUnwrittenMarks::Rows HVOrganizaionManager::readRows(std::string_view sql, const Number& id) const {
    HVOrganizationUnwrittenMarks::Rows rows;
    if (!dbQueue_) return rows;
    // The statement and the id go together: with an id one parameter is bound, without one none
    // is, so the SQL needs a placeholder exactly when an id is given. An id of 0 is still an id.
    // The first column must be the node id and the second its code.
    dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet found = id ? db.executeQuery(sql, id) : db.executeQuery(sql);
        while (found.next()) rows.push_back({found.longForColumn(0), found.stringForColumn(1)});
    });
    return rows;
}

// Rows held in the marks win over the file, because they already contain the changes that still
// wait to be written. Callers edit the copy they get and hand it back through setRows. It must
// stay in code order: folding finds a subtree as one unbroken run of rows.
HVOrganizationUnwrittenMarks::Rows HVOrganizaionManager::shownRows() const {
    if (auto rows = marks_.rows()) return std::move(*rows);
    return readRows("SELECT struct_id, code FROM orgDisplayTree WHERE hidden = 0 ORDER BY code ASC", std::nullopt);
}

// The caller has already begun the change and set its marks, so the screen is ahead of the file
// here. The statements answer whether the store took the change, and that answer reaches
// marksEnded on the main loop. The captured self keeps the manager alive across both hops.
void HVOrganizaionManager::writeMarks(uint64_t change, std::function<bool(SQLiteDatabase& db)> statements) {
    ScreenWrites::queue([self = shared_from_this(), change, statements = std::move(statements)] {
        const bool written = self->changeMarks(statements);
        Dispatch::async_main([self, change, written] { self->marksEnded(change, written); });
    });
}

void HVOrganizaionManager::marksEnded(uint64_t change, bool written) {
    // Here, between two reads of the main loop: a read never sees the marks go halfway through.
    marks_.ended(change, written);
    // While other changes wait, the file does not hold them yet and the held rows go on answering,
    // so the cache is rebuilt only when the last of them ends. A refused change does not wait for
    // that.
    if (written && marks_.waiting()) return;
    resetDisplayCache();
    // resetDisplayCache keeps the held rows as long as changes wait. After a refusal they must go
    // even then, since they were built on a change the file did not take.
    if (!written) marks_.dropRows();
    // What the file holds is shown again in place of the refused change (the store names the refusal).
    if (!written) HVNotificationCenter::postNotificationName(HVOrganizationRequest::kReload);
}

// Shows the top level again with each of its rows folded: the nodes of one organisation if an id
// is given, else those of all. Only with an organisation, and only if it has a row, is its first
// node unfolded as well.
void HVOrganizaionManager::reloadPersonalOrganization(const Number& orgId) {
    auto top = orgId ? readRows("SELECT struct_id, code FROM organizationTree WHERE parent_id = 0 AND org_id = ? ORDER BY code", orgId)
                     : readRows("SELECT struct_id, code FROM organizationTree WHERE parent_id = 0 ORDER BY code", std::nullopt);
    const uint64_t change = marks_.begin();
    for (const auto& row : top) marks_.setUnfold(row.structId, false, change);
    // This is decided before the next statement moves the rows out of top.
    const bool unfoldFirst = orgId && !top.empty();
    marks_.setRows(std::move(top));
    // The create statements run first, since the delete and the insert need the table. Only the
    // top level is put back; rows for children are made again by unfoldTheStructAtRow.
    writeMarks(change, [orgId](SQLiteDatabase& db) {
        for (std::string_view statement : HVOrganizationDisplayTable::createStatements()) db.executeUpdate(statement);
        db.executeUpdate("DELETE FROM orgDisplayTree");
        if (orgId) {
            db.executeUpdate("INSERT INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT struct_id, "
                             "parent_id, org_id, code from organizationTree where parent_id = ? and org_id = ?",
                             0, orgId);
        } else {
            db.executeUpdate("INSERT INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT struct_id, "
                             "parent_id, org_id, code from organizationTree where parent_id= ?",
                             0);
        }
        return true;
    });
    // Row 0 is found through the rows just handed to the marks, so this does not wait for the
    // rebuild above to be written. Its own write is queued after that one.
    if (unfoldFirst) unfoldTheStructAtRow(0);
}

// The count must come from the same source displayIdAtRow reads, the held rows if there are any
// and else the cache. Otherwise a list could ask for a row that its source does not have.
uint32_t HVOrganizaionManager::numberOfRowForDisplay() const {
    if (const auto held = marks_.rowCount()) return static_cast<uint32_t>(*held);
    return static_cast<uint32_t>(cache_->getTotalSize());
}

// Counts what the file shows and leaves the waiting marks aside. The cache is sized from this
// number because its pages are read from the file too.
uint32_t HVOrganizaionManager::numberOfRowForDisplayInner() const {
    int64_t count = 0;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            count = firstInteger(db.executeQuery(HVOrganizationDisplayTable::kVisibleRowsCount));
        });
    }
    return static_cast<uint32_t>(count);
}

void HVOrganizaionManager::resetDisplayCache() const {
    cache_->reset(static_cast<int32_t>(numberOfRowForDisplayInner()));
    // Held rows may be let go only when no change waits, because until then they alone show what
    // was tapped.
    if (!marks_.waiting()) marks_.dropRows();
}

std::optional<int64_t> HVOrganizaionManager::displayIdAtRow(uint32_t row) const {
    // The choice rests on whether rows are held, not on whether this row is found among them. An
    // index past the held rows therefore answers none instead of an id from the cache, whose order
    // may be older.
    if (marks_.rowCount()) return marks_.rowAt(row);
    return cache_->objectAtRow(static_cast<int32_t>(row));
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizaionManager::structForDisplayAtRow(uint32_t row) const {
    const auto id = displayIdAtRow(row);
    return id ? getOrganizationStructByID(*id) : nullptr;
}

// Puts the children of the node right below it in the held rows, then queues the same change for
// the file. The row is expected to be folded, as its children are inserted without looking for
// ones already shown. The answer is the number of children the tree holds for the node, or 0 if
// the row has no node.
uint32_t HVOrganizaionManager::unfoldTheStructAtRow(uint32_t row) {
    const auto node = structForDisplayAtRow(row);
    if (!node) return 0;
    int64_t children = 0;
    bool childInit = false;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            children = firstInteger(db.executeQuery("SELECT count(*) FROM organizationTree where parent_id = ?", node->structID));
            childInit = firstInteger(db.executeQuery("SELECT child_init FROM orgDisplayTree WHERE struct_id = ?", node->structID)) != 0;
        });
    }
    // The children the write shows: the display rows made at the first unfold, else every branch
    // and every member entry with a mobile.
    auto shown = childInit ? readRows("SELECT struct_id, code FROM orgDisplayTree WHERE parent_id = ? ORDER BY code", node->structID)
                           : readRows("SELECT a.struct_id, a.code FROM organizationTree a LEFT JOIN organizationMember b ON "
                                      "a.member_id = b.member_id WHERE a.parent_id = ? AND (a.type != 1 OR (b.mobile is not "
                                      "null AND b.mobile != '')) ORDER BY a.code",
                                      node->structID);
    // Children lie one level below their node. A node without a level counts as level 0, so its
    // children get 1.
    const int64_t level = node->level.value_or(0) + 1;
    const uint64_t change = marks_.begin();
    marks_.setUnfold(*node->structID, true, change);
    for (const auto& child : shown) {
        marks_.setUnfold(child.structId, false, change);
        // Levels are marked only at the first unfold, in step with the write below, which stores
        // them only while child_init is not set.
        if (!childInit) marks_.setLevel(child.structId, level, change);
    }
    auto rows = shownRows();
    // The children go in after their node: with rows A, B, C, unfolding row 1 inserts at index 2
    // and gives A, B, b1, b2, C. The bound keeps the position at the end of the list at most.
    rows.insert(rows.begin() + std::min<size_t>(row + 1, rows.size()), shown.begin(), shown.end());
    marks_.setRows(std::move(rows));
    writeMarks(change, [id = node->structID, level](SQLiteDatabase& db) {
        // The flag is read again here because this runs later on the writes queue, where changes
        // queued before it may have altered the row. The inner block ends the read before the
        // updates begin.
        bool childInit = false;
        {
            SQLiteResultSet rows = db.executeQuery("SELECT child_init FROM orgDisplayTree WHERE struct_id = ?", id);
            childInit = rows.next() && rows.boolForColumn(0);
        }
        bool ok = true;
        if (childInit) {
            // Only direct children come back into view. Deeper rows stay hidden, because folding
            // hid the whole subtree and marked the nodes in it as folded.
            ok = db.executeUpdate("UPDATE orgDisplayTree SET hidden = 0 WHERE parent_id= ?", id);
        } else {
            // The first unfold makes the display rows in two steps, first everything but member
            // entries, then the member entries whose member has a mobile. The query that chose the
            // rows shown at once filters by the same rules, so a change to one filter must be made
            // in the other. The first failing statement skips the rest.
            ok = db.executeUpdate("REPLACE INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT struct_id, "
                                  "parent_id, org_id, code from organizationTree WHERE parent_id= ? and type != 1",
                                  id) &&
                 db.executeUpdate("REPLACE INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT a.struct_id, "
                                  "a.parent_id, a.org_id, a.code from organizationTree a INNER JOIN organizationMember b "
                                  "ON a.member_id = b.member_id WHERE a.parent_id= ? and a.type == 1 and b.mobile is not "
                                  "null and b.mobile !='' ",
                                  id) &&
                 db.executeUpdate("UPDATE organizationTree SET level = ? WHERE parent_id= ?", level, id);
        }
        // child_init is set only once the rows are in place; after a failure the node must not
        // count as having its display rows.
        return ok && db.executeUpdate("UPDATE orgDisplayTree SET unfold = 1, child_init = 1 WHERE struct_id = ? ", id);
    });
    return static_cast<uint32_t>(children);
}

// Takes the rows below the node out of view and answers how many they were, so that the caller can
// remove as many from its list. A row without a node gives 0.
uint32_t HVOrganizaionManager::foldTheStructAtRow(uint32_t row) {
    const auto node = structForDisplayAtRow(row);
    if (!node) return 0;
    const std::string code = node->code.value_or("");
    auto rows = shownRows();
    const auto first = rows.begin() + std::min<size_t>(row + 1, rows.size());
    // In code order the shown part of a subtree follows its node without a gap, so the first code
    // outside the bounds ends it. If the node is at row 0 with three shown descendants and then a
    // sibling, first is 1, last is 4, and the sibling moves up to row 1.
    const auto last = std::find_if(first, rows.end(), [low = subtreeLow(code), high = subtreeHigh(code)](const auto& each) {
        return each.code < low || each.code >= high;
    });
    const uint64_t change = marks_.begin();
    marks_.setUnfold(*node->structID, false, change);
    // Nodes inside the subtree are folded too, as in the write below, so that unfolding this node
    // later shows its children folded.
    for (auto hidden = first; hidden != last; ++hidden) marks_.setUnfold(hidden->structId, false, change);
    // Counted before the erase, which invalidates both iterators.
    const auto below = static_cast<uint32_t>(last - first);
    rows.erase(first, last);
    marks_.setRows(std::move(rows));
    writeMarks(change, [id = node->structID, code](SQLiteDatabase& db) {
        // The range covers the whole subtree, including rows that were already out of view. The
        // node itself stays visible and is only marked folded, by its id.
        db.executeUpdate("UPDATE orgDisplayTree SET unfold = 0, hidden = 1 WHERE code >= ? AND code < ?", subtreeLow(code),
                         subtreeHigh(code));
        return db.executeUpdate("UPDATE orgDisplayTree SET unfold = 0 WHERE struct_id = ? ", id);
    });
    return below;
}

std::vector<int64_t> HVOrganizaionManager::ancestors(Number parentId) const {
    std::vector<int64_t> ancestors;
    if (!dbQueue_) return ancestors;
    // The walk ends at the root, at a node the tree does not hold, or when it comes back to a node it passed.
    std::unordered_set<int64_t> passed;
    dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
        while (parentId && *parentId != 0 && passed.insert(*parentId).second) {
            // The nearest ancestor comes first: a parent 7 below 3, which is at the top level,
            // gives 7, 3. An id is added before its own row is looked up, so a parent that the
            // tree does not hold is still listed, as the last one.
            ancestors.push_back(*parentId);
            SQLiteResultSet rows = db.executeQuery("SELECT parent_id FROM organizationTree WHERE struct_id = ? ", parentId);
            parentId = rows.next() ? Number(rows.longForColumn(0)) : Number();
        }
    });
    return ancestors;
}

// All selection changes pass through here. The marks for the single entries and for the subtree,
// if one is given, belong to one change, so they are kept or refused together, and the write
// repeats them on the file.
void HVOrganizaionManager::markSelected(const std::vector<HVOrganizationUnwrittenMarks::Entry>& entries,
                                        const std::optional<std::string>& subtreeOf, bool selected) {
    const uint64_t change = marks_.begin();
    std::vector<int64_t> ids;
    for (const auto& entry : entries) {
        marks_.setSelected(entry, selected, change);
        ids.push_back(entry.structId);
    }
    if (subtreeOf) marks_.setSubtreeSelected(*subtreeOf, selected, change);
    writeMarks(change, [ids = std::move(ids), subtreeOf, selected](SQLiteDatabase& db) {
        // Single entries are written by id, which is why the branches above an entry can be passed
        // without a code. The subtree needs just one range update, whatever its size. The first
        // failing statement makes the whole change count as refused.
        for (const int64_t id : ids) {
            if (!db.executeUpdate("UPDATE organizationTree SET selected = ? WHERE struct_id = ?", selected ? 1 : 0, id)) return false;
        }
        return !subtreeOf || db.executeUpdate("UPDATE organizationTree SET selected = ? WHERE code >= ? AND code < ?", selected ? 1 : 0,
                                              subtreeLow(*subtreeOf), subtreeHigh(*subtreeOf));
    });
}

// A member can stand under several branches, with one entry in each, so the answer is a list. Each
// entry carries its parent id, from which deselectTheMember climbs to the branches above it.
std::vector<HVOrganizaionManager::MemberEntry> HVOrganizaionManager::entriesOf(const HVModelOrganizationMember& member) const {
    std::vector<MemberEntry> entries;
    if (!dbQueue_) return entries;
    dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows =
                db.executeQuery("SELECT struct_id, code, parent_id FROM organizationTree WHERE member_id = ?", member.memberID());
        while (rows.next()) entries.push_back({{rows.longForColumn(0), rows.stringForColumn(1), true}, rows.longForColumn(2)});
    });
    return entries;
}

namespace {

HVOrganizationUnwrittenMarks::Entry rowOf(const HVModelOrganizationStruct& node) {
    return {node.structID.value_or(0), node.code.value_or(""), node.type == HVOrganizationDatabase::kMemberEntry};
}

// The branches above an entry: their own rows lose their ticks with it.
void addBranches(std::vector<HVOrganizationUnwrittenMarks::Entry>& entries, const std::vector<int64_t>& ancestors) {
    for (const int64_t ancestor : ancestors) entries.push_back({ancestor, "", false});
}

// Only a branch has a subtree to mark. For other nodes none is returned, and markSelected then
// touches the listed rows alone.
std::optional<std::string> subtreeOf(const HVModelOrganizationStruct& node) {
    if (node.type != HVOrganizationDatabase::kBranch) return std::nullopt;
    return node.code.value_or("");
}

}  // namespace

// A branch is one mark of its subtree, however many members it holds.
void HVOrganizaionManager::selectTheStruct(const HVModelOrganizationStruct& node) { markSelected({rowOf(node)}, subtreeOf(node), true); }

// With a part of it unticked, no branch above is wholly selected any more, so their own rows are
// unticked too. The other nodes below those branches keep their ticks, since only the subtree of
// this node is passed on. Selecting has no counterpart to this: it leaves the branches above as
// they are.
void HVOrganizaionManager::deselectTheStruct(const HVModelOrganizationStruct& node) {
    std::vector<HVOrganizationUnwrittenMarks::Entry> entries{rowOf(node)};
    addBranches(entries, ancestors(node.parentID));
    markSelected(entries, subtreeOf(node), false);
}

void HVOrganizaionManager::selectTheMember(const HVModelOrganizationMember& member) {
    std::vector<HVOrganizationUnwrittenMarks::Entry> entries;
    for (const auto& entry : entriesOf(member)) entries.push_back(entry.row);
    markSelected(entries, std::nullopt, true);
}

// Two entries may share branches above them, which are then listed twice; the second mark only
// repeats the first. entriesOf has finished with the database before ancestors starts its own
// reads.
void HVOrganizaionManager::deselectTheMember(const HVModelOrganizationMember& member) {
    std::vector<HVOrganizationUnwrittenMarks::Entry> entries;
    for (const auto& entry : entriesOf(member)) {
        entries.push_back(entry.row);
        addBranches(entries, ancestors(entry.parentId));
    }
    markSelected(entries, std::nullopt, false);
}

std::vector<HVOrganizaionManager::SelectedEntry> HVOrganizaionManager::selectedEntries() const {
    std::vector<SelectedEntry> entries;
    if (!dbQueue_) return entries;
    // The left join keeps entries whose member is not stored, and the last column tells them
    // apart. distinctSelectedMembers drops them.
    constexpr std::string_view kRows = "SELECT b.struct_id, b.code, b.member_id, b.selected, a.member_id IS NOT NULL FROM "
                                       "organizationTree b LEFT JOIN organizationMember a ON a.member_id = b.member_id "
                                       "WHERE b.type = 1";
    constexpr std::string_view kSelected = " AND b.selected = 1";
    std::unordered_set<int64_t> visited;
    const auto take = [&](SQLiteResultSet rows) {
        while (rows.next()) {
            const int64_t id = rows.longForColumn(0);
            // An entry can turn up in more than one of the queries below, and only its first visit
            // counts. The marks have the last word: the value from the file is just what they are
            // given to fall back on.
            if (!visited.insert(id).second || !marks_.selected(id, rows.stringForColumn(1), rows.boolForColumn(3))) continue;
            entries.push_back({rows.longForColumn(2), rows.boolForColumn(4)});
        }
    };
    // Rows the file holds selected where no mark decides, and the rows of the ticked marks: the
    // subtrees and entries unticked since are never visited.
    const auto where = marks_.coverage();
    // The queries must see one state of the file. With a write between two of them, the list would
    // mix selections from before and after it.
    dbQueue_->queryInSnapshot([&](SQLiteDatabase& db) {
        // If the marks cover every row, no selection in the file counts any more and only the
        // ticked marks are read.
        if (!where.everyRow) {
            take(db.executeQuery(with(with(kRows, kSelected), kUncoded)));
            for (const auto& stretch : outsideSubtrees(where.outermostBranches))
                take(db.executeQuery(with(with(kRows, kSelected), kInStretch), stretch.low, stretch.high));
        }
        // Rows of ticked marks are read without the selected condition, because the file may not
        // have them selected yet.
        for (const auto& code : where.tickedBranches) take(db.executeQuery(with(kRows, kInStretch), subtreeLow(code), subtreeHigh(code)));
        for (const int64_t id : where.tickedEntries) take(db.executeQuery(with(kRows, " AND b.struct_id = ?"), id));
    });
    return entries;
}

std::vector<int64_t> HVOrganizaionManager::distinctSelectedMembers() const {
    // The set makes a member with several selected entries count once, and puts the ids in
    // ascending order.
    std::set<int64_t> ids;
    for (const auto& entry : selectedEntries()) {
        if (entry.memberStored) ids.insert(entry.memberId);
    }
    return {ids.begin(), ids.end()};
}

bool HVOrganizaionManager::memberIsSelected(const HVModelOrganizationMember& member) const {
    bool selected = false;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows =
                    db.executeQuery("SELECT struct_id, code, selected FROM organizationTree WHERE member_id = ? ", member.memberID());
            // One selected entry is enough, so the loop stops at the first.
            while (!selected && rows.next())
                selected = marks_.selected(rows.longForColumn(0), rows.stringForColumn(1), rows.boolForColumn(2));
        });
    }
    return selected;
}

// Counts entries, not people: a member selected under two branches counts as 2 here and as 1 in
// numOfDistinctSelectMembers. Without marks on selections the file alone gives the answer.
uint32_t HVOrganizaionManager::numOfSelectMembers() const {
    if (!dbQueue_) return 0;
    int64_t count = 0;
    if (!marks_.holdsSelections()) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) { count = firstInteger(db.executeQuery(kSelectedCount)); });
        return static_cast<uint32_t>(count);
    }
    // The branches' member counts are the tree's own (kept); the file's selected rows are read
    // only outside the marks: nothing per member the person ticked.
    count = marks_.selectedMemberEntries({
        [this](const std::string& code) {
            int64_t members = 0;
            dbQueue_->queryInDatabase([&](SQLiteDatabase& db) { members = memberCounts_ ? memberCounts_->count(db, code) : 0; });
            return members;
        },
        [this](const std::vector<std::string>& branchCodes, const std::vector<int64_t>& entries) {
            int64_t selected = 0;
            dbQueue_->queryInSnapshot([&](SQLiteDatabase& db) {
                selected = selectedOutside(db, branchCodes);
                // Entries decided by the marks are taken out of the count of the file, or they
                // would be counted by both. If 10 entries are selected outside the branches and
                // one of two marked entries is among them, 10 - 1 - 0 leaves 9.
                for (const int64_t entry : entries)
                    selected -= firstInteger(db.executeQuery("SELECT selected FROM organizationTree WHERE struct_id = ?", entry));
            });
            return selected;
        },
    });
    return static_cast<uint32_t>(count);
}

uint32_t HVOrganizaionManager::numOfDistinctSelectMembers() const {
    if (marks_.holdsSelections()) return static_cast<uint32_t>(distinctSelectedMembers().size());
    int64_t count = 0;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            count = firstInteger(db.executeQuery("SELECT count(DISTINCT a.member_id) FROM organizationMember a INNER JOIN "
                                                 "organizationTree b ON a.member_id = b.member_id where b.selected = 1"));
        });
    }
    return static_cast<uint32_t>(count);
}

std::vector<std::shared_ptr<HVModelOrganizationMember>> HVOrganizaionManager::getAllSelectMembers() const {
    std::vector<std::shared_ptr<HVModelOrganizationMember>> members;
    if (!dbQueue_) return members;
    if (marks_.holdsSelections()) {
        for (const int64_t id : distinctSelectedMembers()) {
            // The cap applies to members found, so an id whose member cannot be read takes no
            // place. The query further down has the same limit.
            if (members.size() == kSelectedMembersCap) break;
            if (auto member = getOrganizationMemberByID(id)) members.push_back(std::move(member));
        }
        return members;
    }
    dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("SELECT DISTINCT a.* FROM organizationMember a INNER JOIN "
                                               "organizationTree b ON a.member_id = b.member_id where b.selected = 1 "
                                               "LIMIT ?",
                                               static_cast<int64_t>(kSelectedMembersCap));
        while (rows.next()) members.push_back(HVOrganizationRows::readMember(rows));
    });
    return members;
}

// The search is stored first, since both the count and the page reads in cursorCache take it from
// there. The lock is released before the count, which takes it again. Without a key the list is
// simply emptied.
void HVOrganizaionManager::startSearchWithKey(const std::optional<std::string>& key, const Number& orgId) {
    if (!key) {
        searchCache_->reset(0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        search_ = Search{*key, orgId};
    }
    searchCache_->reset(static_cast<int32_t>(numberOfRowForSearchInner()));
}

uint32_t HVOrganizaionManager::numberOfRowForSearch() const { return static_cast<uint32_t>(searchCache_->getTotalSize()); }

uint32_t HVOrganizaionManager::numberOfRowForSearchInner() const {
    Search search;
    {
        std::lock_guard lock(mutex_);
        // The search is copied so that the query runs without the lock and a slow one holds up
        // nobody who needs it.
        search = search_;
    }
    if (!search.key || !dbQueue_) return 0;
    return database().numberOfMembersForSearchKey(*search.key, search.orgId, std::nullopt);
}

std::shared_ptr<HVModelOrganizationMember> HVOrganizaionManager::memberForSearchAtRow(uint32_t row) const {
    const auto id = searchCache_->objectAtRow(static_cast<int32_t>(row));
    return id ? getOrganizationMemberByID(*id) : nullptr;
}

// Serves both row caches of the manager, told apart by address: searchCache_ gets search hits, any
// other cache gets display rows. The answer holds ids only; the rows themselves are fetched by id
// when a screen asks for them.
std::vector<int64_t> HVOrganizaionManager::cursorCache(CursorCache<int64_t>& cache, int32_t first, int32_t size) {
    std::vector<int64_t> ids;
    if (!dbQueue_) return ids;
    if (&cache == searchCache_.get()) {
        Search search;
        {
            std::lock_guard lock(mutex_);
            search = search_;
        }
        if (!search.key) return ids;
        // The hit just before the page is passed along if the cache still has it. Page 0 has none
        // before it.
        const auto previousHit = first > 0 ? cache.cachedRow(first - 1) : std::nullopt;
        for (const auto& member : database().membersForSearch(static_cast<uint32_t>(first), static_cast<uint32_t>(size),
                                                              *search.key, search.orgId, std::nullopt, previousHit)) {
            // A hit without an id is kept as 0, so that the hits after it stay at their own row
            // numbers.
            ids.push_back(member->memberID().value_or(0));
        }
    } else {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery(HVOrganizationDisplayTable::kVisibleRowsPage, size, first);
            while (rows.next()) ids.push_back(rows.longForColumn(0));
        });
    }
    return ids;
}

}  // namespace quenta
