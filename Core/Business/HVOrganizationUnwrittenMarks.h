#pragma once

#include <cstdint>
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
class HVOrganizationUnwrittenMarks {
public:
    struct Row {
        int64_t structId = 0;
        std::string code;
    };
    using Rows = std::vector<Row>;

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
    void setSelected(int64_t structId, bool selected, uint64_t change);
    // Every selection mark cleared by the change: a row it has no later mark of reads unselected.
    void clearSelections(uint64_t change);

    bool holdsSelections() const;
    // The row's selection as the person sees it, from what the file holds.
    bool selected(int64_t structId, bool stored) const;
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

    mutable std::mutex mutex_;
    uint64_t lastChange_ = 0;
    size_t waiting_ = 0;
    std::optional<Rows> rows_;
    Marks<bool> unfold_;
    Marks<int64_t> level_;
    Marks<bool> selected_;
    std::optional<uint64_t> clearedBy_;
};

}  // namespace quenta
