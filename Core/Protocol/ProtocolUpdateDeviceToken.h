#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Reports the device token for remote notifications; the reply is not read.
class ProtocolUpdateDeviceToken : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 1106;

    ProtocolUpdateDeviceToken();

    const Text& deviceToken() const { return deviceToken_; }  // "token"
    void setDeviceToken(Text value) { deviceToken_ = std::move(value); }
    uint32_t status() const { return status_; }  // 1 when any remote-notification type is enabled
    void setStatus(uint32_t value) { status_ = value; }

    // The value of "cert", the same in every request.
    static constexpr int32_t kCert = 1;

    // {"sessionId", "token" (when set), "status", "cert": 1}.
    void pack() override;

private:
    Text deviceToken_;
    uint32_t status_ = 0;
};

}  // namespace quenta
