/*
 * Converts a person invited by mobile number to and from JSON, with texts that are left out when
 * unset.
 */
#include "Core/Protocol/HVPTModelConversationInvitedMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelConversationInvitedMember::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "mobile", mobileNumber);
    // The key is spelled "inviteUrl" although the field is invitedUrl; packing and parsing must
    // keep the same spelling or the link is lost.
    BodyFields::put(body, "inviteUrl", invitedUrl);
    BodyFields::put(body, "name", invitedName);
    return body;
}

void HVPTModelConversationInvitedMember::parseJsonData(const nlohmann::json& body) {
    mobileNumber = WireFields::text(body, "mobile");
    invitedUrl = WireFields::text(body, "inviteUrl");
    invitedName = WireFields::text(body, "name");
}

}  // namespace quenta
