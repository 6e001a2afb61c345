/*
 * Turns the document fields into a request body built from scratch, and reads the registered
 * document back from the reply.
 */
#include "Core/Protocol/ProtocolCreateDocument.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCreateDocument::ProtocolCreateDocument() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolCreateDocument::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "resourceId", resourceId);
    BodyFields::put(body, "documentName", documentName);
    BodyFields::put(body, "mimeType", mimeType);
    BodyFields::put(body, "descr", descr);
    packBody(std::move(body));
}

void ProtocolCreateDocument::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    // Runs after the base has read the status, so only a missing description is filled in.
    if (!stateDesc()) setStateDesc(std::string());
    const auto& reply = WireFields::objectOrEmpty(body);
    // The test leaves document untouched when the reply lacks the key.
    if (reply.contains("document")) document = BodyReading::record<HVModelDocument>(reply, "document");
}

}  // namespace quenta
