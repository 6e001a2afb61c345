#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelSyncUserMsgCmd.h"
#include "Core/Protocol/ProtocolSyncBase.h"

namespace quenta {

// Synchronises the messages.
class ProtocolSyncUserMessage : public ProtocolSyncBase {
public:
    static constexpr uint32_t kCode = 4102;
    using CommandList = std::vector<std::shared_ptr<HVPTModelSyncUserMsgCmd>>;

    ProtocolSyncUserMessage();

    // The client's pending changes.
    const CommandList& syncUserMsgCmdArray() const { return syncUserMsgCmdArray_; }
    void setSyncUserMsgCmdArray(CommandList value) { syncUserMsgCmdArray_ = std::move(value); }
    // The changes for the client, from the reply.
    const CommandList& syncUserMsgCmdResArray() const { return syncUserMsgCmdResArray_; }
    void setSyncUserMsgCmdResArray(CommandList value) { syncUserMsgCmdResArray_ = std::move(value); }

private:
    nlohmann::json packCommands() const override;
    void readCommands(const nlohmann::json& reply) override;
    CommandList syncUserMsgCmdArray_;
    CommandList syncUserMsgCmdResArray_;
};

}  // namespace quenta
