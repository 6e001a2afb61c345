/*
 * Gives message classes their header setup, status reading and packing. A subclass builds a JSON
 * object and passes it to packBody(); on the way back, parse() decodes the frame and calls the
 * virtual parseBody(), so a subclass's own reading runs too.
 */
#include "Core/Protocol/ProtocolSessionBase.h"

#include "Core/Model/BodyFields.h"
#include "Core/Network/ReplyStatus.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSessionBase::ProtocolSessionBase(uint32_t code, uint8_t action) {
    packageHeader().ptclModelType = code;
    packageHeader().msgAction = action;
}

void ProtocolSessionBase::parseBody(const nlohmann::json* body) {
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // The member is unsigned, so the -1 of an unreadable code is held as 4294967295, which still
    // fails a test for 0.
    stateCode_ = ReplyStatus::stateCode(reply);
    stateDesc_ = WireFields::text(reply, "stateDesc");
}

void ProtocolSessionBase::parse(Bytes frame) {
    ProtocolBase::parse(std::move(frame));
    parseBody(body());
}

std::optional<Error> ProtocolSessionBase::missingValue(
    std::initializer_list<std::pair<const char*, const std::optional<std::string>*>> required) {
    for (const auto& [key, value] : required) {
        // Pairs are checked in the order given: with both values unset, {"sessionId",
        // "resourceId"} reports "sessionId". An empty string counts as set.
        if (!*value) return Error{kPackErrorDomain, -1, std::string("The request has no value for \"") + key + "\"."};
    }
    return std::nullopt;
}

void ProtocolSessionBase::packBody(nlohmann::json body) {
    // The body must be in place before the base packs the packet.
    setBody(std::move(body));
    ProtocolBase::pack();
}

std::optional<Error> ProtocolSessionBase::packResourceRequest(const std::optional<std::string>& resourceId) {
    // Checked first, as the next line dereferences both optionals.
    if (auto error = missingValue({{"sessionId", &sessionID_}, {"resourceId", &resourceId}})) return error;
    packBody({{"sessionId", *sessionID_}, {"resourceId", *resourceId}});
    return std::nullopt;
}

void ProtocolSessionBase::packAcknowledgement() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID_);
    body["stateCode"] = stateCode_;
    BodyFields::put(body, "stateDesc", stateDesc_);
    packBody(std::move(body));
}

}  // namespace quenta
