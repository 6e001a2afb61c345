/*
 * Builds an upload request whose file bytes travel as an attachment beside the JSON description,
 * and reads the stored resource's description from the reply.
 */
#include "Core/Protocol/ProtocolPostResource.h"

#include <utility>

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolPostResource::ProtocolPostResource() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::optional<Error> ProtocolPostResource::packFailure() {
    // Checked before anything is moved, so a refused call keeps its bytes and can be retried.
    if (auto error = missingValue({{"sessionId", &sessionID()}, {"mimeType", &mimeType_}, {"resourceId", &resID_}}))
        return error;
    nlohmann::json body = nlohmann::json::object();
    // Packing again needs setResData first, as the bytes are gone.
    setAttachData(std::exchange(resData_, std::nullopt));
    body["sessionId"] = *sessionID();
    BodyFields::put(body, "fileName", fileName_);
    body["mimeType"] = *mimeType_;
    body["resourceId"] = *resID_;
    packBody(std::move(body));
    return std::nullopt;
}

// The error is dropped here; call packFailure() to see it.
void ProtocolPostResource::pack() { (void)packFailure(); }

void ProtocolPostResource::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // setResInfo may have stored a null pointer.
    if (!resInfo_) resInfo_ = std::make_shared<HVPTModelResourceInfo>();
    resInfo_->parseJsonData(WireFields::memberOrNull(reply, "resourceInfo"));
}

}  // namespace quenta
