/*
 * Asks for a stored file or picture copy and takes its bytes from the reply's attachment.
 */
#include "Core/Protocol/ProtocolGetResource.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolGetResource::ProtocolGetResource() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::string ProtocolGetResource::requestedResourceId() const {
    const std::string id = resID_.value_or(std::string());
    // The id "abc" becomes "abc_200" for type "2" and "abc_96" for "0"; an absent type matches
    // neither and leaves it plain.
    if (resType_ == "2") return id + "_200";
    if (resType_ == "0") return id + "_96";
    return id;
}

void ProtocolGetResource::parse(Bytes frame) {
    ProtocolBase::parse(std::move(frame));
    // Names the base version on purpose: this class's own parseBody() would overwrite resID_,
    // mimeType_ and fileName_ from "resourceInfo".
    ProtocolSessionBase::parseBody(body());
    const auto attachment = attachDataRes();
    // Copies the bytes; a reply without an attachment clears earlier data.
    resData_ = attachment ? std::optional<Bytes>(Bytes(attachment->begin(), attachment->end())) : std::nullopt;
}

std::optional<Error> ProtocolGetResource::packFailure() {
    // Must come before the body is built, because sessionID() is dereferenced below.
    if (auto error = missingValue({{"sessionId", &sessionID()}, {"resourceId", &resID_}})) return error;
    nlohmann::json body = nlohmann::json::object();
    body["sessionId"] = *sessionID();
    body["resourceId"] = requestedResourceId();
    packBody(std::move(body));
    return std::nullopt;
}

void ProtocolGetResource::pack() { (void)packFailure(); }

void ProtocolGetResource::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    const nlohmann::json& info = WireFields::memberOrNull(reply, "resourceInfo");
    resID_ = WireFields::text(info, "resourceId");
    mimeType_ = WireFields::text(info, "mimeType");
    fileName_ = WireFields::text(info, "fileName");
}

}  // namespace quenta
