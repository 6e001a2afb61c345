/*
 * Packs the administrator's sign-in. The password is written exactly as set, so the caller must
 * put it in its protected form first.
 */
#include "Core/Protocol/ProtocolAuthByOrgAccount.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolAuthByOrgAccount::ProtocolAuthByOrgAccount() { CommandHeader::initRequest(*this, kCode); }

void ProtocolAuthByOrgAccount::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgId", orgId);
    BodyFields::put(body, "password", password);
    BodyFields::put(body, "orgLoginName", orgLoginName);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
