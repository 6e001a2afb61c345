#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push: mobiles of the address book that became registered users or ceased to be.
class ProtocolNotifyRegisterStatus : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2204;

    ProtocolNotifyRegisterStatus();

    const std::vector<std::string>& registeredMobiles() const { return registeredMobiles_; }
    void setRegisteredMobiles(std::vector<std::string> value) { registeredMobiles_ = std::move(value); }
    const std::vector<std::string>& deregisteredMobiles() const { return deregisteredMobiles_; }
    void setDeregisteredMobiles(std::vector<std::string> value) { deregisteredMobiles_ = std::move(value); }

    // The acknowledgement of the push (never sent by the client).
    void pack() override;
    // The texts of both lists (empty when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    std::vector<std::string> registeredMobiles_;
    std::vector<std::string> deregisteredMobiles_;
};

}  // namespace quenta
