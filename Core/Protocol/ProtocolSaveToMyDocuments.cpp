/*
 * Asks the service to keep a shared file under a document name, then reads the document record it
 * returns.
 */
#include "Core/Protocol/ProtocolSaveToMyDocuments.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSaveToMyDocuments::ProtocolSaveToMyDocuments() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolSaveToMyDocuments::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "resourceId", resourceId);
    BodyFields::put(body, "documentName", documentName);
    packBody(std::move(body));
}

void ProtocolSaveToMyDocuments::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    // Runs after the base call, which would otherwise reset the text to absent.
    if (!stateDesc()) setStateDesc(std::string());
    const auto& reply = WireFields::objectOrEmpty(body);
    // The test keeps document unchanged when the key is missing, instead of assigning what a
    // failed lookup would give.
    if (reply.contains("document")) document = BodyReading::record<HVModelDocument>(reply, "document");
}

}  // namespace quenta
