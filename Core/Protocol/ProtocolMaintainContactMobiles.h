#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Tells the service which address-book mobiles were added or removed and learns which of them are registered
// users.
class ProtocolMaintainContactMobiles : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2108;

    ProtocolMaintainContactMobiles();

    const std::optional<std::vector<std::string>>& addMobiles() const { return addMobiles_; }
    void setAddMobiles(std::optional<std::vector<std::string>> value) { addMobiles_ = std::move(value); }
    const std::optional<std::vector<std::string>>& removeMobiles() const { return removeMobiles_; }
    void setRemoveMobiles(std::optional<std::vector<std::string>> value) { removeMobiles_ = std::move(value); }
    uint32_t initFlag() const { return initFlag_; }
    void setInitFlag(uint32_t value) { initFlag_ = value; }
    // "registeredMobiles" of the reply
    const std::vector<std::string>& registeredMobileArray() const { return registeredMobileArray_; }
    void setRegisteredMobileArray(std::vector<std::string> value) { registeredMobileArray_ = std::move(value); }

    // {"sessionId", "addMobiles", "removeMobiles", "initFlag"}, ending at the first value not set:
    // without "removeMobiles" (as the contact synchronisation sends it) {"sessionId", "addMobiles"}.
    void pack() override;
    // The status and the texts of "registeredMobiles" (empty when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    std::optional<std::vector<std::string>> addMobiles_;
    std::optional<std::vector<std::string>> removeMobiles_;
    uint32_t initFlag_ = 0;
    std::vector<std::string> registeredMobileArray_;
};

}  // namespace quenta
