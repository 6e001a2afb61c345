#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Sends a session id and a resource id under the command code of the random-number request.
class ProtocolGetTransServers : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 7101;  // the code of ProtocolGetRandom

    ProtocolGetTransServers();

    const Text& resID() const { return resID_; }  // "resourceId"
    void setResID(Text value) { resID_ = std::move(value); }

    // {"sessionId", "resourceId"}; both are required: without one nothing is packed and the error names it.
    [[nodiscard]] std::optional<Error> packFailure();

private:
    // packFailure(), for a caller that holds the message as a plain packet.
    void pack() override;

    Text resID_;
};

}  // namespace quenta
