/*
 * Packs the organisation, its login name and the old and new passwords into one request.
 */
#include "Core/Protocol/ProtocolModifyOrgPassword.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolModifyOrgPassword::ProtocolModifyOrgPassword() { CommandHeader::initRequest(*this, kCode); }

void ProtocolModifyOrgPassword::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgId", orgId);
    BodyFields::put(body, "orgLoginName", orgLoginName);
    BodyFields::put(body, "oldPassword", oldPassword);
    // The one field here whose key differs from its name; the key sets it apart from
    // "oldPassword".
    BodyFields::put(body, "newPassword", password);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
