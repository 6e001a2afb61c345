#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "Core/Network/ProtocolBase.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

// The base of the message classes that keep their own session identifier and reply status
// (`sessionID`, `stateCode`, `stateDesc`; a missing "stateDesc" stays absent) and build their body
// themselves. A request packs its body with packBody(); a reply or push is read with parseBody()
// on a fresh instance, or with parse() from a whole frame.
class ProtocolSessionBase : public ProtocolBase {
public:
    // msgAction of a push class: the value an acknowledgement of the push would carry.
    static constexpr uint8_t kActionAcknowledgement = 2;
    // Domain of the error of a request that cannot be packed for want of a value.
    static constexpr const char* kPackErrorDomain = "client";

    const std::optional<std::string>& sessionID() const { return sessionID_; }
    void setSessionID(std::optional<std::string> sessionID) { sessionID_ = std::move(sessionID); }
    uint32_t stateCode() const { return stateCode_; }
    void setStateCode(uint32_t code) { stateCode_ = code; }
    const std::optional<std::string>& stateDesc() const { return stateDesc_; }
    void setStateDesc(std::optional<std::string> text) { stateDesc_ = std::move(text); }

    // Reads a reply body, which may be missing or not an object: "stateCode" (0 when absent, -1 when it
    // cannot be read exactly: ReplyStatus::stateCode) and "stateDesc" (absent when missing). Subclasses read their own keys after it;
    // push classes read only their own keys.
    virtual void parseBody(const nlohmann::json* body);
    // ProtocolBase::parse(), then parseBody() of the body read.
    void parse(Bytes frame) override;

protected:
    // A message of the command `code` with the header's msgAction `action`.
    ProtocolSessionBase(uint32_t code, uint8_t action);

    // The error that names the key of the first value missing among `required` (key, value)
    // pairs; none when every value is set.
    static std::optional<Error> missingValue(
        std::initializer_list<std::pair<const char*, const std::optional<std::string>*>> required);
    // Makes `body` the message body and packs the packet.
    void packBody(nlohmann::json body);
    // Packs {"sessionId", "resourceId"}, the request that names one stored file; both are
    // required: without one nothing is packed and the error names it.
    std::optional<Error> packResourceRequest(const std::optional<std::string>& resourceId);
    // Packs the acknowledgement of a push: {"sessionId" (when set), "stateCode", "stateDesc" (when set)}.
    void packAcknowledgement();

private:
    std::optional<std::string> sessionID_;
    uint32_t stateCode_ = 0;
    std::optional<std::string> stateDesc_;
};

}  // namespace quenta
