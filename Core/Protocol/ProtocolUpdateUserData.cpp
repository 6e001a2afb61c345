#include "Core/Protocol/ProtocolUpdateUserData.h"

#include "Core/Model/RecordLists.h"
#include "Core/Network/BodyFields.h"

namespace quenta {

ProtocolUpdateUserData::ProtocolUpdateUserData() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolUpdateUserData::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    body["dataItemList"] = RecordLists::pack(dataItemList_);
    packBody(std::move(body));
}

}  // namespace quenta
