/*
 * Adds the session identifier to request bodies and picks the status out of reply bodies, so that
 * parse() leaves both the raw body and its status ready.
 */
#include "Core/Network/ProtocolBaseEx.h"

#include <nlohmann/json.hpp>

#include "Core/Network/ReplyStatus.h"

namespace quenta {

nlohmann::json& ProtocolBaseEx::genBody() {
    nlohmann::json body = nlohmann::json::object();
    if (sessionId_) body["sessionId"] = *sessionId_;
    setBody(std::move(body));
    // The qualifier is needed because the local variable hides the method.
    return *this->body();
}

void ProtocolBaseEx::parseBody(const nlohmann::json* body) {
    // Cleared first, so a missing body reads as code 0 with no description.
    stateCode_ = 0;
    stateDesc_.clear();
    if (!body || !body->is_object()) return;
    stateCode_ = ReplyStatus::stateCode(*body);
    if (const auto desc = body->find("stateDesc"); desc != body->end() && desc->is_string()) {
        stateDesc_ = desc->get<std::string>();
    }
}

void ProtocolBaseEx::parse(Bytes frame) {
    ProtocolBase::parse(std::move(frame));
    parseBody(body());
}

nlohmann::json ProtocolBaseEx::getResultDict() const {
    return {{"stateCode", stateCode_}, {"stateDesc", stateDesc_}};
}

}  // namespace quenta
