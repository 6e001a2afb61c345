#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "iPhone/UI/Chat/HVMessageListAdapter.h"

namespace quenta {

// The rows of the conversation list, made again from the records after every change. The caches
// replace a record instead of changing it, and a row reads its record at every call, so a record
// read again is shown right by the row it had: a rebuild keeps those rows and makes rows only for
// the records it has not seen (the changed ones and the new ones). Records are matched in the
// order they are read, which a change keeps for the records it does not touch.
class HVMessageListRows {
public:
    using Rows = HVMessageListAdapter::Rows;

    // Every conversation, every group and the system entry, newest first.
    void rebuild(const std::vector<std::shared_ptr<HVModelPersonalMsgGroup>>& personals,
                 const std::vector<std::shared_ptr<HVModelMessageGroup>>& groups);
    // Newest first.
    const Rows& rows() const { return rows_; }
    void erase(size_t place);

private:
    Rows rows_;
    // The place in rows_ of each record's row, in the order the records were read.
    std::vector<size_t> placesAsRead_;
};

}  // namespace quenta
