#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Core/Model/HVModelActivity.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 10101: publishes a notice, activity or vote in a group.
class ProtocolCreateActivity : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 10101;

    ProtocolCreateActivity();

    // Request: the new activity; reply, read only when the state code is 0: the activity created.
    std::shared_ptr<HVModelActivity> activity;
    std::optional<int64_t> notifyAll;  // 1, or 2 for a group whose mode is 1 or 2

    // "sessionId", then every key of the activity's dictionary at the top level of the body (not
    // nested; a key already there is replaced), then "notifyAll". `sessionID` and `notifyAll` are
    // required: without one nothing is packed and the error names it.
    [[nodiscard]] std::optional<Error> packFailure();
    void parseBody(const nlohmann::json* body) override;

private:
    // packFailure(), for a caller that holds the message as a plain packet.
    void pack() override;
};

}  // namespace quenta
