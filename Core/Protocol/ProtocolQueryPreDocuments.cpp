/*
 * Requests a page of documents older than a given one and reads the list of a successful reply.
 */
#include "Core/Protocol/ProtocolQueryPreDocuments.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryPreDocuments::ProtocolQueryPreDocuments() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryPreDocuments::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "documentId", documentID);
    BodyFields::put(body, "count", count);
    packBody(std::move(body));
}

void ProtocolQueryPreDocuments::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    // Needs the base parse first, which reads the status. It runs before the state code check, so
    // failed replies too have a description that is set.
    if (!stateDesc()) setStateDesc(std::string());
    const auto& reply = WireFields::objectOrEmpty(body);
    if (stateCode() == 0) docList = WireFields::models<HVModelDocument>(reply, "documents");
}

}  // namespace quenta
