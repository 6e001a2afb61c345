#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelSysMessage.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Fetches all pending system messages.
class ProtocolGetSysMessage : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 6101;

    ProtocolGetSysMessage();

    // "sysMessages"
    const std::vector<std::shared_ptr<HVModelSysMessage>>& sysMsgArray() const { return sysMsgArray_; }
    void setSysMsgArray(std::vector<std::shared_ptr<HVModelSysMessage>> value) { sysMsgArray_ = std::move(value); }

    // {"sessionId"} when set.
    void pack() override;
    // The status and the messages of "sysMessages", whatever the status (empty when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    std::vector<std::shared_ptr<HVModelSysMessage>> sysMsgArray_;
};

}  // namespace quenta
