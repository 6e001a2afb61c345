/*
 * Packs an organisation id and its changed settings items into a request.
 */
#include "Core/Protocol/ProtocolModifyOrgData.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolModifyOrgData::ProtocolModifyOrgData() { CommandHeader::initRequest(*this, kCode); }

void ProtocolModifyOrgData::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgId", orgId);
    // Checked before the dereference: an unset list leaves the key out, and an empty one is still
    // written.
    if (dataItemList) body["dataItemList"] = WireFields::packed(*dataItemList);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
