#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/Model/HVModelOrganizationStruct.h"

namespace quenta {

// The directory screen's folds and ticks from the moment they are made until their writes end
// (ScreenWrites): the organisation store reads its display rows and selection marks through this,
// so that what the person did shows at once and a read between a tap and its write never undoes
// it. Each change is numbered as it is made, and its marks are forgotten once its write has ended,
// unless a later change set them again, both on the main thread, between the screens' reads. The rows shown are
// the whole list of visible rows in code order, kept until no change waits to be written.
//
// A tick of a branch is one mark of its subtree (every code below the branch's), whatever its
// size: nothing is read or kept per member, and the selection of a row is the newest of the marks
// that cover it (its own, a subtree's, the clearing of all), else what the file holds.
class HVOrganizationUnwrittenMarks {
public:
    struct Row {
        int64_t structId = 0;
        std::string code;
    };
    using Rows = std::vector<Row>;
    // A tree row ticked or unticked on its own.
    struct Entry {
        int64_t structId = 0;
        std::string code;
        bool member = false;  // a member entry (counted), not a branch
    };
    // Where the selection marks decide: the subtrees (by branch code) and member entries that no
    // other mark covers, or every row; and, among the marks no newer one covers, the subtrees and
    // entries ticked. Elsewhere the file's selection stands.
    struct Coverage {
        bool everyRow = false;
        std::vector<std::string> outermostBranches;
        std::vector<int64_t> outermostEntries;
        std::vector<std::string> tickedBranches;
        std::vector<int64_t> tickedEntries;
    };
    // What the file holds, for counting the member entries selected: the member entries below a
    // branch (by its code), and the member entries selected in the file outside the subtrees of
    // the branches given (none inside another's) and other than the entries given, read in one
    // state of the file (a write may land meanwhile).
    struct StoredSelection {
        std::function<int64_t(const std::string& code)> membersBelow;
        std::function<int64_t(const std::vector<std::string>& branchCodes, const std::vector<int64_t>& entries)> selectedOutside;
    };

    // A new change; its number goes to ended() once its write has ended.
    uint64_t begin();
    // The change's write ended, written or refused: its marks go (a refused one goes with every
    // other mark, since what the file holds is what the screen shows again).
    void ended(uint64_t change, bool written);
    bool waiting() const;

    // The visible rows while changes wait, else none (the file's rows are current). Set and
    // dropped on the main thread only; dropped once the display cache holds the file's rows.
    std::optional<Rows> rows() const;
    void setRows(Rows rows);
    void dropRows();
    // The number of visible rows held, none when the file's rows are current.
    std::optional<size_t> rowCount() const;
    std::optional<int64_t> rowAt(uint32_t row) const;

    void setUnfold(int64_t structId, bool unfold, uint64_t change);
    void setLevel(int64_t structId, int64_t level, uint64_t change);
    void setSelected(const Entry& entry, bool selected, uint64_t change);
    // Every row below the branch with the code (not the branch's own row).
    void setSubtreeSelected(const std::string& branchCode, bool selected, uint64_t change);
    // Every selection mark cleared by the change: a row it has no later mark of reads unselected.
    void clearSelections(uint64_t change);

    bool holdsSelections() const;
    // The row's selection as the person sees it, from what the file holds.
    bool selected(int64_t structId, const std::string& code, bool stored) const;
    // The member entries selected as the person sees them, from the marks and the file's counts:
    // a few reads per mark, none per member.
    int64_t selectedMemberEntries(const StoredSelection& stored) const;
    Coverage coverage() const;
    // The node as the person sees it: its unfold flag, level and selection.
    void apply(HVModelOrganizationStruct& node) const;

private:
    template <class Value>
    struct Mark {
        Value value;
        uint64_t change;
    };
    template <class Value>
    using Marks = std::unordered_map<int64_t, Mark<Value>>;
    template <class Value>
    static void forget(Marks<Value>& marks, uint64_t upTo);
    struct Selection {
        bool selected = false;
        std::string code;
        bool member = false;
    };
    struct SubtreeMark {
        std::string code;
        bool selected = false;
        uint64_t change = 0;
    };
    // The rows one selection mark covers: every row (the clearing of all), the rows below a
    // branch, or one member entry.
    struct Region {
        enum class Kind { all, subtree, entry };
        Kind kind = Kind::all;
        std::string code;
        int64_t structId = 0;
        bool selected = false;
        uint64_t change = 0;
    };
    static bool covers(const Region& outer, const Region& inner);
    // The selection marks newest first, without those a newer one covers: each decides the rows
    // it covers but those of the newer marks inside it.
    std::vector<Region> decidingMarks() const;
    static Coverage coverageOf(const std::vector<Region>& deciding);

    mutable std::mutex mutex_;
    uint64_t lastChange_ = 0;
    size_t waiting_ = 0;
    std::optional<Rows> rows_;
    Marks<bool> unfold_;
    Marks<int64_t> level_;
    Marks<Selection> selected_;
    std::vector<SubtreeMark> subtrees_;  // in the order made
    std::optional<uint64_t> clearedBy_;
};

}  // namespace quenta
