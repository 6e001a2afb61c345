#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Signs the session out; the reply is not read.
class ProtocolLogout : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 3103;

    ProtocolLogout();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }

    // {"clientInfo", "sessionId"}, each when set.
    void pack() override;

private:
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
};

}  // namespace quenta
