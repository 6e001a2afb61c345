#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBase.h"

namespace quenta {

// The base of the newer message classes: the session identifier of the request and the reply
// status every reply body carries ("stateCode", 0 for success, and "stateDesc").
//
// A subclass's pack(): genBody(), then BodyFields::put() for each request field in its order (a
// field without a value is left out, the others are still written), then ProtocolBase::pack().
// Its parseBody(): ProtocolBaseEx::parseBody(), return unless stateCode() is 0, then read the
// reply fields.
class ProtocolBaseEx : public ProtocolBase {
public:
    const std::optional<std::string>& sessionId() const { return sessionId_; }
    void setSessionId(std::optional<std::string> sessionId) { sessionId_ = std::move(sessionId); }
    uint32_t stateCode() const { return stateCode_; }
    void setStateCode(uint32_t code) { stateCode_ = code; }
    const std::string& stateDesc() const { return stateDesc_; }
    void setStateDesc(std::string text) { stateDesc_ = std::move(text); }

    // Makes {"sessionId": sessionId()} (empty without a session identifier) the body and returns it.
    nlohmann::json& genBody();
    // Reads "stateCode" (ReplyStatus::stateCode: 0 when absent, -1 when unreadable) and "stateDesc" ("" when absent) from a reply body, which
    // may be missing.
    virtual void parseBody(const nlohmann::json* body);
    // ProtocolBase::parse(), then parseBody() of the body read.
    void parse(Bytes frame) override;
    // {"stateCode": stateCode(), "stateDesc": stateDesc()}; subclasses add their results.
    virtual nlohmann::json getResultDict() const;

private:
    std::optional<std::string> sessionId_;
    uint32_t stateCode_ = 0;
    std::string stateDesc_;
};

}  // namespace quenta
