#include "iPhone/UI/Chat/HVMessageListRows.h"

#include <utility>

#include "Core/Business/HVSysMessageDataManager.h"

namespace quenta {

namespace {

// A record as the list reads it: its kind and which record it is.
struct ReadRecord {
    enum class Kind { personal, group, system } kind;
    const void* record;
    bool operator==(const ReadRecord&) const = default;
};

ReadRecord readRecordOf(const HVMessageListAdapter& row) {
    switch (row.type()) {
        case HVMessageListAdapter::kPersonal:
            return {ReadRecord::Kind::personal, row.personal().get()};
        case HVMessageListAdapter::kSystem:
            return {ReadRecord::Kind::system, row.sysMessage().get()};
        default:
            return {ReadRecord::Kind::group, row.group().get()};
    }
}

}  // namespace

void HVMessageListRows::rebuild(const std::vector<std::shared_ptr<HVModelPersonalMsgGroup>>& personals,
                                const std::vector<std::shared_ptr<HVModelMessageGroup>>& groups) {
    const auto newestSystemMessage = HVSysMessageDataManager().getLastSysMessage();
    std::vector<ReadRecord> records;
    records.reserve(personals.size() + groups.size() + 1);
    for (const auto& personal : personals) records.push_back({ReadRecord::Kind::personal, personal.get()});
    for (const auto& group : groups) records.push_back({ReadRecord::Kind::group, group.get()});
    records.push_back({ReadRecord::Kind::system, newestSystemMessage.get()});

    // Each record takes the row of the record read at its place last time, or at the next place
    // when the one at its place was changed or is gone; a new record leaves the place to the next.
    Rows asRead(records.size());
    size_t next = 0;
    const auto rowAt = [&](size_t readPlace) -> std::shared_ptr<HVMessageListAdapter>* {
        return readPlace < placesAsRead_.size() ? &rows_[placesAsRead_[readPlace]] : nullptr;
    };
    size_t missing = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        for (const size_t readPlace : {next, next + 1}) {
            auto* row = rowAt(readPlace);
            if (row && *row && readRecordOf(**row) == records[i]) {
                asRead[i] = std::move(*row);
                next = readPlace + 1;
                break;
            }
        }
        if (!asRead[i]) ++missing;
    }

    if (missing > 0) {
        // One block holds the new rows: the first rebuild makes thousands, and making and freeing
        // them one by one costs more than sorting them.
        auto block = std::make_shared<std::vector<HVMessageListAdapter>>();
        block->reserve(missing);
        for (size_t i = 0; i < records.size(); ++i) {
            if (asRead[i]) continue;
            if (i < personals.size()) {
                block->push_back(HVMessageListAdapter::personalRow(personals[i]));
            } else if (i < personals.size() + groups.size()) {
                block->push_back(HVMessageListAdapter::groupRow(groups[i - personals.size()]));
            } else {
                block->push_back(HVMessageListAdapter::systemRow(newestSystemMessage));
            }
        }
        size_t made = 0;
        for (auto& row : asRead) {
            if (!row) row = std::shared_ptr<HVMessageListAdapter>(block, &(*block)[made++]);  // keeps the block alive
        }
    }

    const std::vector<size_t> order = HVMessageListAdapter::newestFirstOrder(asRead);
    rows_.clear();
    rows_.reserve(order.size());
    placesAsRead_.assign(order.size(), 0);
    for (const size_t readPlace : order) {
        placesAsRead_[readPlace] = rows_.size();
        rows_.push_back(std::move(asRead[readPlace]));
    }
}

void HVMessageListRows::erase(size_t place) {
    if (place >= rows_.size()) return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(place));
    std::erase(placesAsRead_, place);
    for (size_t& later : placesAsRead_) {
        if (later > place) --later;
    }
}

}  // namespace quenta
