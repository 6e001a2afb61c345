/*
 * Answers the records' look-ups by passing each call straight to the business manager for that
 * kind of data; it keeps nothing between calls, so each answer is whatever the manager returns at
 * that moment.
 */
#include "Core/Business/StoredModelLookups.h"

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"

namespace quenta {

std::vector<std::shared_ptr<HVModelMessageGroupMember>> StoredModelLookups::getMembersByGroupID(int64_t groupId) {
    return HVMessageGroupBuzManager().getMembersByGroupID(groupId);
}

std::shared_ptr<HVModelContact> StoredModelLookups::getContactByMobile(const std::string& mobile) {
    return HVContactBuzManager::getContactByMobile(mobile);
}

std::vector<std::shared_ptr<HVModelAudioConferenceMember>> StoredModelLookups::getConferenceMembersbyConId(int64_t conId) {
    return HVAudioConferenceBuzManager::getConferenceMembersbyConId(conId);
}

}  // namespace quenta
