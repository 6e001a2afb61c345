#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelSysMessage.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push: new system messages.
class ProtocolNotifySysMessage : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 6201;

    ProtocolNotifySysMessage();

    // "sysMessages"
    const std::vector<std::shared_ptr<HVModelSysMessage>>& sysMsgArray() const { return sysMsgArray_; }
    void setSysMsgArray(std::vector<std::shared_ptr<HVModelSysMessage>> value) { sysMsgArray_ = std::move(value); }

    // The acknowledgement of the push (never sent by the client).
    void pack() override;
    // The messages of "sysMessages" (empty when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    std::vector<std::shared_ptr<HVModelSysMessage>> sysMsgArray_;
};

}  // namespace quenta
