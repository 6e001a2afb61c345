/*
 * Loads a group's members on demand; until checkOrInit has run, selectAll does nothing and
 * checkSelection is false.
 */
#include "iPhone/UI/Contacts/HVModelGroupSelect.h"

#include "Core/Business/HVMessageGroupBuzManager.h"

namespace quenta {

namespace {
constexpr int64_t kRemovedMemberStatus = 1;
}

void HVModelGroupSelect::checkOrInit() {
    if (arrMember_) return;
    std::vector<std::shared_ptr<HVModelUniversalContacter>> members;
    for (const auto& member : HVMessageGroupBuzManager().getMembersByGroupID(msgGroupId_)) {
        // A member without a status counts as 0 and is kept.
        if (member && member->status().value_or(0) != kRemovedMemberStatus)
            members.push_back(HVModelUniversalContacter::initWithGroupMember(member));
    }
    // Set even when empty, so an empty group is not read again.
    arrMember_ = std::move(members);
}

bool HVModelGroupSelect::checkSelection() const {
    return !selectedMembers_.empty() && arrMember_ && selectedMembers_.size() >= arrMember_->size();
}

void HVModelGroupSelect::selectAll() {
    if (arrMember_) selectedMembers_.insert(arrMember_->begin(), arrMember_->end());
}

}  // namespace quenta
