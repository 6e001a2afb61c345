#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelContactOnlineStatus.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push: online states of contacts.
class ProtocolNotifyOnlineStatus : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2201;

    ProtocolNotifyOnlineStatus();

    // "onlineStatus"
    const std::vector<std::shared_ptr<HVPTModelContactOnlineStatus>>& contactOnlineStatusArray() const {
        return contactOnlineStatusArray_;
    }
    void setContactOnlineStatusArray(std::vector<std::shared_ptr<HVPTModelContactOnlineStatus>> value) {
        contactOnlineStatusArray_ = std::move(value);
    }

    // The acknowledgement of the push (never sent by the client).
    void pack() override;
    // The entries of "onlineStatus".
    void parseBody(const nlohmann::json* body) override;

private:
    std::vector<std::shared_ptr<HVPTModelContactOnlineStatus>> contactOnlineStatusArray_;
};

}  // namespace quenta
