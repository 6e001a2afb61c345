#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Binds the resource connection to the signed-in session, by a token over a fresh random text, the time and the
// session key, or by the random-number binding (only "random" set, "timestamp" 0).
class ProtocolBindSession : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 3105;

    ProtocolBindSession();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& random() const { return random_; }
    void setRandom(Text value) { random_ = std::move(value); }
    int64_t timestamp() const { return timestamp_; }  // milliseconds since 1970
    void setTimestamp(int64_t value) { timestamp_ = value; }
    const Text& authToken() const { return authToken_; }
    void setAuthToken(Text value) { authToken_ = std::move(value); }

    // {"clientInfo", "sessionId", "random", "timestamp", "authToken"}; the texts when set.
    void pack() override;

private:
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
    Text random_;
    int64_t timestamp_ = 0;
    Text authToken_;
};

}  // namespace quenta
