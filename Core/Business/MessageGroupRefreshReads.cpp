/*
 * Reads all that a refresh of many groups needs while it is constructed, and answers the lookups
 * from memory afterwards. Writes made after construction do not show.
 */
#include "Core/Business/MessageGroupRefreshReads.h"

#include "Core/Business/MessageGroupIds.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

MessageGroupRefreshReads::MessageGroupRefreshReads(const HVDatabaseManager& store,
                                                   const std::vector<std::shared_ptr<HVModelMessageGroup>>& groups)
    : loginName_(HVSettings::getInstance()->loginMobileNumber()) {
    const std::vector<int64_t> ids = MessageGroupIds::ofGroups(groups);
    stored_ = store.getMessageGroupDatabase().storedGroupIDs(ids);
    unread_ = store.getMsgGroupMessageDatabase().getUnreadMessageCounts(ids);
    // With nobody signed in there is no mobile to look for: self_ stays empty and self() gives
    // null for every group.
    if (!loginName_.empty()) self_ = store.getMsgGroupMemberDatabase().getMembersByMobile(loginName_, ids);
}

// A group missing from the counts has 0 unread messages.
int64_t MessageGroupRefreshReads::unreadCount(int64_t groupId) const {
    const auto found = unread_.find(groupId);
    return found == unread_.end() ? 0 : found->second;
}

MessageGroupRefreshReads::Member MessageGroupRefreshReads::self(int64_t groupId) const {
    const auto found = self_.find(groupId);
    return found == self_.end() ? nullptr : found->second;
}

}  // namespace quenta
