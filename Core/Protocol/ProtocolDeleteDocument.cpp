/*
 * Packs the document's identifier with the session into a fresh body; from the reply it takes only
 * the status.
 */
#include "Core/Protocol/ProtocolDeleteDocument.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolDeleteDocument::ProtocolDeleteDocument() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolDeleteDocument::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "documentId", documentID);
    packBody(std::move(body));
}

void ProtocolDeleteDocument::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    // Callers can then read a description after any parsed reply.
    if (!stateDesc()) setStateDesc(std::string());
}

}  // namespace quenta
