/*
 * Lays the changes made on screen over what the file holds, and takes them away as their writes
 * end. A caller draws a number from `begin`, passes it to the setters and finally to `ended`; the
 * numbers alone decide which mark is newer. `selected` settles one row, while `decidingMarks`
 * boils all selection marks down to those that still matter, for `coverage` and the member count.
 * Public methods take the mutex themselves and it is not recursive, so one must not call another
 * while holding it.
 */
#include "Core/Business/HVOrganizationUnwrittenMarks.h"

#include <algorithm>

#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"

namespace quenta {

namespace {

// A half-open range of codes: the low bound belongs to the subtree, the high bound does not.
bool below(const std::string& code, const std::string& branchCode) {
    return code >= HVOrganizationDisplayTable::subtreeLow(branchCode) && code < HVOrganizationDisplayTable::subtreeHigh(branchCode);
}

}  // namespace

// Counting and numbering under one lock keeps numbers in the order the changes were made; the
// first is 1.
uint64_t HVOrganizationUnwrittenMarks::begin() {
    std::lock_guard lock(mutex_);
    ++waiting_;
    return ++lastChange_;
}

// A mark set again carries the later number and survives: set by change 3 and again by 5, it is
// still there after change 3 has ended.
template <class Value>
void HVOrganizationUnwrittenMarks::forget(Marks<Value>& marks, uint64_t upTo) {
    std::erase_if(marks, [upTo](const auto& each) { return each.second.change <= upTo; });
}

void HVOrganizationUnwrittenMarks::ended(uint64_t change, bool written) {
    std::lock_guard lock(mutex_);
    // The test keeps the unsigned count from wrapping below zero.
    if (waiting_ > 0) --waiting_;
    // Writes end in the order they were queued: every mark up to this change is in the file now,
    // or, refused, is not, and the file is what is shown again.
    const uint64_t upTo = written ? change : lastChange_;
    forget(unfold_, upTo);
    forget(level_, upTo);
    forget(selected_, upTo);
    std::erase_if(subtrees_, [upTo](const SubtreeMark& mark) { return mark.change <= upTo; });
    if (clearedBy_ && *clearedBy_ <= upTo) clearedBy_.reset();
}

bool HVOrganizationUnwrittenMarks::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_ > 0;
}

// Copies the whole list so the caller can walk it without the lock; `rowCount` and `rowAt` answer
// without that copy.
std::optional<HVOrganizationUnwrittenMarks::Rows> HVOrganizationUnwrittenMarks::rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

void HVOrganizationUnwrittenMarks::setRows(Rows rows) {
    std::lock_guard lock(mutex_);
    rows_ = std::move(rows);
}

void HVOrganizationUnwrittenMarks::dropRows() {
    std::lock_guard lock(mutex_);
    rows_.reset();
}

std::optional<size_t> HVOrganizationUnwrittenMarks::rowCount() const {
    std::lock_guard lock(mutex_);
    return rows_ ? std::optional<size_t>(rows_->size()) : std::nullopt;
}

std::optional<int64_t> HVOrganizationUnwrittenMarks::rowAt(uint32_t row) const {
    std::lock_guard lock(mutex_);
    // None means either that no list is held or that the row lies past its end.
    if (!rows_ || row >= rows_->size()) return std::nullopt;
    return (*rows_)[row].structId;
}

void HVOrganizationUnwrittenMarks::setUnfold(int64_t structId, bool unfold, uint64_t change) {
    std::lock_guard lock(mutex_);
    unfold_[structId] = {unfold, change};
}

void HVOrganizationUnwrittenMarks::setLevel(int64_t structId, int64_t level, uint64_t change) {
    std::lock_guard lock(mutex_);
    level_[structId] = {level, change};
}

void HVOrganizationUnwrittenMarks::setSelected(const Entry& entry, bool selected, uint64_t change) {
    std::lock_guard lock(mutex_);
    // The code is kept with the mark so that `decidingMarks` can tell which subtrees contain the
    // entry without reading the file.
    selected_[entry.structId] = {{selected, entry.code, entry.member}, change};
}

void HVOrganizationUnwrittenMarks::setSubtreeSelected(const std::string& branchCode, bool selected, uint64_t change) {
    std::lock_guard lock(mutex_);
    // Repeated ticks of one branch pile up here; `decidingMarks` drops the older ones, as a
    // subtree covers another with the same code.
    subtrees_.push_back({branchCode, selected, change});
}

void HVOrganizationUnwrittenMarks::clearSelections(uint64_t change) {
    std::lock_guard lock(mutex_);
    // Earlier marks can go because the clearing outranks them. Its number must stay, since the
    // file may still hold the old ticks until the write ends.
    selected_.clear();
    subtrees_.clear();
    clearedBy_ = change;
}

bool HVOrganizationUnwrittenMarks::holdsSelections() const {
    std::lock_guard lock(mutex_);
    return !selected_.empty() || !subtrees_.empty() || clearedBy_.has_value();
}

bool HVOrganizationUnwrittenMarks::selected(int64_t structId, const std::string& code, bool stored) const {
    std::lock_guard lock(mutex_);
    // The newest mark covering the row decides.
    std::optional<Mark<bool>> newest;
    // With all cleared by change 4, a branch ticked by 6 and one row in it unticked by 7, that row
    // reads unselected, its siblings selected, and rows outside the branch unselected whatever is
    // stored.
    if (clearedBy_) newest = Mark<bool>{false, *clearedBy_};
    for (const auto& subtree : subtrees_) {
        if ((!newest || subtree.change > newest->change) && below(code, subtree.code)) newest = Mark<bool>{subtree.selected, subtree.change};
    }
    if (const auto mark = selected_.find(structId); mark != selected_.end() && (!newest || mark->second.change > newest->change)) {
        newest = Mark<bool>{mark->second.value.selected, mark->second.change};
    }
    return newest ? newest->value : stored;
}

// Compares extent only, not age; callers bring in the order of the changes.
bool HVOrganizationUnwrittenMarks::covers(const Region& outer, const Region& inner) {
    switch (outer.kind) {
        case Region::Kind::all:
            return true;
        case Region::Kind::subtree:
            return inner.kind != Region::Kind::all &&
                   (below(inner.code, outer.code) || (inner.kind == Region::Kind::subtree && inner.code == outer.code));
        case Region::Kind::entry:
            return inner.kind == Region::Kind::entry && inner.structId == outer.structId;
    }
    return false;
}

std::vector<HVOrganizationUnwrittenMarks::Region> HVOrganizationUnwrittenMarks::decidingMarks() const {
    std::vector<Region> marks;
    {
        std::lock_guard lock(mutex_);
        if (clearedBy_) marks.push_back({Region::Kind::all, "", 0, false, *clearedBy_});
        for (const auto& subtree : subtrees_) marks.push_back({Region::Kind::subtree, subtree.code, 0, subtree.selected, subtree.change});
        for (const auto& [id, mark] : selected_) {
            // A branch's own row holds no member.
            if (mark.value.member) marks.push_back({Region::Kind::entry, mark.value.code, id, mark.value.selected, mark.change});
        }
    }
    // The lock is released by now, so sorting and comparing work on copies. Newest first lets each
    // mark be tested only against those that could overrule it.
    std::stable_sort(marks.begin(), marks.end(), [](const Region& a, const Region& b) { return a.change > b.change; });
    std::vector<Region> deciding;
    for (auto& mark : marks) {
        // Testing against the kept marks is enough: a dropped mark lies inside a kept one, which
        // then covers whatever the dropped one covered.
        if (std::none_of(deciding.begin(), deciding.end(), [&](const Region& newer) { return covers(newer, mark); }))
            deciding.push_back(std::move(mark));
    }
    return deciding;
}

HVOrganizationUnwrittenMarks::Coverage HVOrganizationUnwrittenMarks::coverageOf(const std::vector<Region>& deciding) {
    Coverage coverage;
    // Outermost ignores age: a newer mark inside an older one is left out, so no listed area
    // overlaps another. After a clearing both outermost lists stay empty.
    for (const auto& mark : deciding) {
        const bool entry = mark.kind == Region::Kind::entry;
        if (mark.kind == Region::Kind::all) {
            coverage.everyRow = true;
        } else if (std::none_of(deciding.begin(), deciding.end(), [&](const Region& other) { return &other != &mark && covers(other, mark); })) {
            if (entry) {
                coverage.outermostEntries.push_back(mark.structId);
            } else {
                coverage.outermostBranches.push_back(mark.code);
            }
        }
        // The clearing is never a selected mark, so only subtrees and entries reach the ticked
        // lists.
        if (!mark.selected) continue;
        if (entry) {
            coverage.tickedEntries.push_back(mark.structId);
        } else {
            coverage.tickedBranches.push_back(mark.code);
        }
    }
    return coverage;
}

HVOrganizationUnwrittenMarks::Coverage HVOrganizationUnwrittenMarks::coverage() const { return coverageOf(decidingMarks()); }

// Branch B with 10 members is ticked, then its sub-branch C with 4 is unticked, then one entry in
// C is ticked. The entry adds 1, C adds nothing, and B adds 10 less C's 4, giving 7 before the
// file's selection elsewhere is added.
int64_t HVOrganizationUnwrittenMarks::selectedMemberEntries(const StoredSelection& stored) const {
    const auto deciding = decidingMarks();
    const auto members = [&](const Region& region) { return region.kind == Region::Kind::entry ? 1 : stored.membersBelow(region.code); };
    // A selected mark counts its members but those of the newer marks inside it, which count for themselves.
    int64_t count = 0;
    for (auto mark = deciding.begin(); mark != deciding.end(); ++mark) {
        if (!mark->selected) continue;
        count += members(*mark);
        for (auto newer = deciding.begin(); newer != mark; ++newer) {
            // Only the largest newer areas inside the mark are subtracted. In that example the
            // entry lies within C, so taking it off B as well would subtract it twice.
            const bool outermostInside = covers(*mark, *newer) && std::none_of(deciding.begin(), mark, [&](const Region& between) {
                return &between != &*newer && covers(*mark, between) && covers(between, *newer);
            });
            if (outermostInside) count -= members(*newer);
        }
    }
    const auto where = coverageOf(deciding);
    // After a clearing the marks decide every row, so the file's own selection no longer counts.
    if (where.everyRow) return count;
    return count + stored.selectedOutside(where.outermostBranches, where.outermostEntries);
}

void HVOrganizationUnwrittenMarks::apply(HVModelOrganizationStruct& node) const {
    if (!node.structID) return;
    const int64_t id = *node.structID;
    // Has to come before the lock below, because `selected` takes the same mutex and would
    // deadlock.
    node.selected = selected(id, node.code.value_or(""), node.selected.value_or(0) != 0) ? 1 : 0;
    std::lock_guard lock(mutex_);
    if (const auto mark = unfold_.find(id); mark != unfold_.end()) node.unfold = mark->second.value ? 1 : 0;
    if (const auto mark = level_.find(id); mark != level_.end()) node.level = mark->second.value;
}

}  // namespace quenta
