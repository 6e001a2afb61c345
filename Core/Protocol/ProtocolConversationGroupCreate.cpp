/*
 * Builds the request that creates a group and reads the created group back from the reply.
 * packFailure() does the work and reports a missing value; pack() takes the same path for callers
 * holding the base type, and drops the error.
 */
#include "Core/Protocol/ProtocolConversationGroupCreate.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolConversationGroupCreate::ProtocolConversationGroupCreate()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::optional<Error> ProtocolConversationGroupCreate::packFailure() {
    // Must come first: both optionals are dereferenced below, which is undefined behaviour for an
    // unset one.
    if (auto error = missingValue({{"sessionId", &sessionID()}, {"payAccount", &payAccount}})) return error;
    nlohmann::json body = {
        {"sessionId", *sessionID()},  {"qunMembers", WireFields::packed(qunMembers)},
        {"accountType", accountType}, {"payAccount", *payAccount},
        {"vipFlag", vipFlag},         {"mode", mode},
        {"creatorRole", creatorRole},
    };
    // The left operand guards the dereference, so an unset and an empty text both leave the key
    // out.
    if (sign && !sign->empty()) body["sign"] = *sign;
    if (vipCapacity != 0) body["vipCapacity"] = vipCapacity;
    BodyFields::put(body, "name", name);
    packBody(std::move(body));
    return std::nullopt;
}

void ProtocolConversationGroupCreate::pack() { (void)packFailure(); }

void ProtocolConversationGroupCreate::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    BodyReading::fill(converGroup, reply, "qun");
}

}  // namespace quenta
