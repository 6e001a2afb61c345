/*
 * Reads one organisation's change flags as optional numbers, so a flag that was not sent stays
 * distinct from one sent as 0.
 */
#include "Core/Model/HVModelOrgModifyStatus.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

void HVModelOrgModifyStatus::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    orgID = JsonFields::int64(body, "orgId");
    isEntityModified = JsonFields::int64(body, "isEntityModified");
    isStructModified = JsonFields::int64(body, "isStructModified");
    isMemberModified = JsonFields::int64(body, "isMemberModified");
}

}  // namespace quenta
