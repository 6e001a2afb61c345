/*
 * Requests the description of one resource by its id and reads the answer into a shared
 * description object.
 */
#include "Core/Protocol/QueryResourceInfo.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

QueryResourceInfo::QueryResourceInfo() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::optional<Error> QueryResourceInfo::packFailure() { return packResourceRequest(resID_); }

// Drops the error; a caller that must know whether anything was packed uses packFailure().
void QueryResourceInfo::pack() { (void)packFailure(); }

void QueryResourceInfo::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // The setter accepts null, so the object may have to be made again. Otherwise it is filled in
    // place, and earlier holders of the pointer share it.
    if (!resInfo_) resInfo_ = std::make_shared<HVPTModelResourceInfo>();
    resInfo_->parseJsonData(WireFields::memberOrNull(reply, "resourceInfo"));
}

}  // namespace quenta
