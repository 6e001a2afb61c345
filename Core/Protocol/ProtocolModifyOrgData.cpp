#include "Core/Protocol/ProtocolModifyOrgData.h"

#include "Core/Model/RecordLists.h"
#include "Core/Network/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolModifyOrgData::ProtocolModifyOrgData() { CommandHeader::initRequest(*this, kCode); }

void ProtocolModifyOrgData::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgId", orgId);
    if (dataItemList) body["dataItemList"] = RecordLists::pack(*dataItemList);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
