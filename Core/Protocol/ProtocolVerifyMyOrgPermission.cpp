/*
 * Adds the organisation and the permission asked about to the body, then lets the base pack it.
 */
#include "Core/Protocol/ProtocolVerifyMyOrgPermission.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolVerifyMyOrgPermission::ProtocolVerifyMyOrgPermission() { CommandHeader::initRequest(*this, kCode); }

void ProtocolVerifyMyOrgPermission::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgId", orgId);
    BodyFields::put(body, "permissionCode", permissionCode);
    // Comes last, because the keys must be in the body by then.
    ProtocolBaseEx::pack();
}

}  // namespace quenta
