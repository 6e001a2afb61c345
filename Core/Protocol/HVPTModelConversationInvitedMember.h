#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// A person invited to a group by mobile number.
struct HVPTModelConversationInvitedMember {
    Text mobileNumber;  // "mobile"
    Text invitedUrl;    // "inviteUrl"
    Text invitedName;   // "name"

    // Each text that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
