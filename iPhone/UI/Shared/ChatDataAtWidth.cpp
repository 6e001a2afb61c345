/*
 * Finds each model by its record's address and, on a miss, builds one from a completed copy of the
 * record at the fixed width. Records are held weakly, so entries of dead ones stay in the map
 * until an insertion makes it large enough to sweep.
 */
#include "iPhone/UI/Shared/ChatDataAtWidth.h"

#include <algorithm>

#include "Core/Model/HVModelMessage.h"
#include "iPhone/UI/Shared/HVChatData.h"

namespace quenta {

namespace {
constexpr size_t kFewestToSweep = 64;
}  // namespace

ChatDataAtWidth::ChatDataAtWidth(double width, Fill fill) : width_(width), fill_(std::move(fill)) {}

const std::shared_ptr<HVChatData>& ChatDataAtWidth::of(const std::shared_ptr<HVModelMessage>& message) {
    static const std::shared_ptr<HVChatData> kNone;
    if (!message) return kNone;
    auto& kept = kept_[message.get()];
    // An entry of a record gone may name a new record at the same place.
    if (kept.model && kept.record.lock() == message) return kept.model;
    auto copy = std::make_shared<HVModelMessage>(*message);
    // Clears only the copy's pointer; the record keeps its own model.
    copy->chatData.reset();
    if (fill_) fill_(*copy);
    kept = {message, HVChatData::initWithMsg(copy, width_)};
    // With 30 survivors the next sweep comes at 64 entries, with 100 at 200, so a map full of live
    // records is not rescanned on each insertion.
    if (kept_.size() >= std::max(kFewestToSweep, 2 * keptAfterLastSweep_)) {
        std::erase_if(kept_, [](const auto& entry) { return entry.second.record.expired(); });
        keptAfterLastSweep_ = kept_.size();
    }
    return kept_[message.get()].model;
}

}  // namespace quenta
