#include "Core/Protocol/QueryResourceInfo.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

QueryResourceInfo::QueryResourceInfo() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::optional<Error> QueryResourceInfo::packRequest() {
    if (auto error = missingValue({{"sessionId", &sessionID()}, {"resourceId", &resID_}})) return error;
    nlohmann::json body = nlohmann::json::object();
    body["sessionId"] = *sessionID();
    body["resourceId"] = *resID_;
    packBody(std::move(body));
    return std::nullopt;
}

void QueryResourceInfo::pack() { (void)packRequest(); }

void QueryResourceInfo::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    if (!resInfo_) resInfo_ = std::make_shared<HVPTModelResourceInfo>();
    resInfo_->parseJsonData(WireFields::memberOrNull(reply, "resourceInfo"));
}

}  // namespace quenta
