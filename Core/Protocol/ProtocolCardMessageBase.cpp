/*
 * Adds the destination and message to a body the derived command owns, so the call must come
 * before that body is packed.
 */
#include "Core/Protocol/ProtocolCardMessageBase.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolCardMessageBase::ProtocolCardMessageBase(uint32_t code)
    : ProtocolSessionBase(code, PackageHeader::kActionRequest) {}

void ProtocolCardMessageBase::addDestAndMessage(nlohmann::json& body) const {
    BodyFields::put(body, "dest", dest_);
    BodyFields::put(body, "message", message_);
}

}  // namespace quenta
