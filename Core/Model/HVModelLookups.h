#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/RecordTypes.h"

namespace quenta {

class HVModelAudioConferenceMember;
class HVModelContact;
class HVModelMessageGroupMember;

// The look-ups that records make into the signed-in user's database and caches. The business
// services install the real answers once they run; until then, and in tests that install nothing,
// every look-up answers nothing. Tests install in-memory answers. The login mobile number is the
// settings store's (HVSettings).
class HVModelLookups {
public:
    virtual ~HVModelLookups() = default;

    // The signed-in user's login mobile number; none when nobody is signed in.
    static Text loginMobileNumber();
    // The stored members of a group, removed ones included, in stored order.
    virtual std::vector<std::shared_ptr<HVModelMessageGroupMember>> getMembersByGroupID(int64_t groupId);
    // The contact of a mobile number or login name.
    virtual std::shared_ptr<HVModelContact> getContactByMobile(const std::string& mobile);
    // The stored participants of a conference.
    virtual std::vector<std::shared_ptr<HVModelAudioConferenceMember>> getConferenceMembersbyConId(int64_t conId);

    // The installed answers (never null: a look-up that answers nothing when none is installed).
    static std::shared_ptr<HVModelLookups> current();
    // Installs `lookups`; null restores the look-up that answers nothing.
    static void install(std::shared_ptr<HVModelLookups> lookups);
};

}  // namespace quenta
