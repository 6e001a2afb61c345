#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Asks which of a list of mobiles are registered users.
class ProtocolQueryMobilesRegistered : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 1107;

    ProtocolQueryMobilesRegistered();

    const std::optional<std::vector<std::string>>& mobileArray() const { return mobileArray_; }  // "mobiles"
    void setMobileArray(std::optional<std::vector<std::string>> value) { mobileArray_ = std::move(value); }
    // "registeredMobiles" of the reply
    const std::vector<std::string>& registeredMobileArray() const { return registeredMobileArray_; }
    void setRegisteredMobileArray(std::vector<std::string> value) { registeredMobileArray_ = std::move(value); }

    // {"sessionId", "mobiles"}, each when set.
    void pack() override;
    // The status and the texts of "registeredMobiles" (empty when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    std::optional<std::vector<std::string>> mobileArray_;
    std::vector<std::string> registeredMobileArray_;
};

}  // namespace quenta
