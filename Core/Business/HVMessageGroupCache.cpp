#include "Core/Business/HVMessageGroupCache.h"

#include <algorithm>

namespace quenta {

HVMessageGroupCache::HVMessageGroupCache() : sortedMsgGroupArray_(std::make_shared<const std::vector<Group>>()) {}

HVMessageGroupCache::Group HVMessageGroupCache::getByGroupID(const Number& groupId) const {
    if (!groupId) return nullptr;
    std::lock_guard lock(mutex_);
    const auto found = dictGroupID_.find(*groupId);
    return found == dictGroupID_.end() ? nullptr : found->second;
}

HVMessageGroupCache::Group HVMessageGroupCache::getByGroupDialogID(const Text& dialogId) const {
    if (!dialogId) return nullptr;
    std::lock_guard lock(mutex_);
    const auto found = dictGroupDialogID_.find(*dialogId);
    return found == dictGroupDialogID_.end() ? nullptr : found->second;
}

void HVMessageGroupCache::updateMsgGroup(const Group& group) {
    if (!group || !group->msgGroupID) return;
    // A nameless group takes its name from its members when the name is first read; settle it
    // before the record is shared, so that readers on other threads only ever read it.
    group->converGroupName();
    std::lock_guard lock(mutex_);
    dictGroupID_[*group->msgGroupID] = group;
    if (group->converDialogID) dictGroupDialogID_[*group->converDialogID] = group;
    sortedMsgGroupArray_.reset();
}

void HVMessageGroupCache::removeMsgGroup(const Number& groupId) {
    if (!groupId) return;
    std::lock_guard lock(mutex_);
    const auto found = dictGroupID_.find(*groupId);
    if (found == dictGroupID_.end()) return;
    if (const auto& dialogId = found->second->converDialogID) {
        // Only the entry of this group: another group may have taken the dialog id since.
        const auto byDialog = dictGroupDialogID_.find(*dialogId);
        if (byDialog != dictGroupDialogID_.end() && byDialog->second == found->second) dictGroupDialogID_.erase(byDialog);
    }
    dictGroupID_.erase(found);
    sortedMsgGroupArray_.reset();
}

HVMessageGroupCache::GroupList HVMessageGroupCache::getAllMsgGroups() {
    std::lock_guard lock(mutex_);
    if (!sortedMsgGroupArray_) {
        std::vector<Group> sorted;
        sorted.reserve(dictGroupID_.size());
        for (const auto& [id, group] : dictGroupID_) sorted.push_back(group);
        std::sort(sorted.begin(), sorted.end(),
                  [](const Group& a, const Group& b) { return a->compareByNewestMsg(*b) < 0; });
        sortedMsgGroupArray_ = std::make_shared<const std::vector<Group>>(std::move(sorted));
    }
    return sortedMsgGroupArray_;
}

void HVMessageGroupCache::clearAll() {
    std::lock_guard lock(mutex_);
    dictGroupID_.clear();
    dictGroupDialogID_.clear();
    sortedMsgGroupArray_ = std::make_shared<const std::vector<Group>>();
}

}  // namespace quenta
