#include "Core/Business/HVOrganizationUnwrittenMarks.h"

namespace quenta {

uint64_t HVOrganizationUnwrittenMarks::begin() {
    std::lock_guard lock(mutex_);
    ++waiting_;
    return ++lastChange_;
}

template <class Value>
void HVOrganizationUnwrittenMarks::forget(Marks<Value>& marks, uint64_t upTo) {
    std::erase_if(marks, [upTo](const auto& each) { return each.second.change <= upTo; });
}

void HVOrganizationUnwrittenMarks::ended(uint64_t change, bool written) {
    std::lock_guard lock(mutex_);
    if (waiting_ > 0) --waiting_;
    // Writes end in the order they were queued: every mark up to this change is in the file now,
    // or, refused, is not, and the file is what is shown again.
    const uint64_t upTo = written ? change : lastChange_;
    forget(unfold_, upTo);
    forget(level_, upTo);
    forget(selected_, upTo);
    if (clearedBy_ && *clearedBy_ <= upTo) clearedBy_.reset();
}

bool HVOrganizationUnwrittenMarks::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_ > 0;
}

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

void HVOrganizationUnwrittenMarks::setSelected(int64_t structId, bool selected, uint64_t change) {
    std::lock_guard lock(mutex_);
    selected_[structId] = {selected, change};
}

void HVOrganizationUnwrittenMarks::clearSelections(uint64_t change) {
    std::lock_guard lock(mutex_);
    selected_.clear();
    clearedBy_ = change;
}

bool HVOrganizationUnwrittenMarks::holdsSelections() const {
    std::lock_guard lock(mutex_);
    return !selected_.empty() || clearedBy_.has_value();
}

bool HVOrganizationUnwrittenMarks::selected(int64_t structId, bool stored) const {
    std::lock_guard lock(mutex_);
    if (const auto mark = selected_.find(structId); mark != selected_.end()) return mark->second.value;
    return clearedBy_ ? false : stored;
}

void HVOrganizationUnwrittenMarks::apply(HVModelOrganizationStruct& node) const {
    if (!node.structID) return;
    const int64_t id = *node.structID;
    node.selected = selected(id, node.selected.value_or(0) != 0) ? 1 : 0;
    std::lock_guard lock(mutex_);
    if (const auto mark = unfold_.find(id); mark != unfold_.end()) node.unfold = mark->second.value ? 1 : 0;
    if (const auto mark = level_.find(id); mark != level_.end()) node.level = mark->second.value;
}

}  // namespace quenta
