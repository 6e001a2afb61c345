#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Model/HVModelLookups.h"

namespace quenta {

// The records' look-ups answered by the signed-in user's stores: a peer's contact as the contact
// manager gives it (the directory's name, or the bare number), a group's stored members and a
// conference's stored participants. Installed with the business services.
class StoredModelLookups : public HVModelLookups {
public:
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> getMembersByGroupID(int64_t groupId) override;
    std::shared_ptr<HVModelContact> getContactByMobile(const std::string& mobile) override;
    std::vector<std::shared_ptr<HVModelAudioConferenceMember>> getConferenceMembersbyConId(int64_t conId) override;
};

}  // namespace quenta
