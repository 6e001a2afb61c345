/*
 * Carries one synchronisation of contact groups: pending changes go in through a setter before
 * packing, and the commands of the reply are there to read once the body is parsed.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelSyncGroupCmd.h"
#include "Core/Protocol/ProtocolSyncBase.h"

namespace quenta {

// Synchronises the contact groups.
class ProtocolSyncGroup : public ProtocolSyncBase {
public:
    static constexpr uint32_t kCode = 4103;
    using CommandList = std::vector<std::shared_ptr<HVPTModelSyncGroupCmd>>;

    ProtocolSyncGroup();

    // The client's pending changes.
    const CommandList& syncGroupCmdArray() const { return syncGroupCmdArray_; }
    // The commands are shared, not copied: one that is changed after this call but before packing
    // is sent as changed.
    void setSyncGroupCmdArray(CommandList value) { syncGroupCmdArray_ = std::move(value); }
    // The changes for the client, from the reply.
    const CommandList& syncGroupCmdResArray() const { return syncGroupCmdResArray_; }
    void setSyncGroupCmdResArray(CommandList value) { syncGroupCmdResArray_ = std::move(value); }

private:
    nlohmann::json packCommands() const override;
    void readCommands(const nlohmann::json& reply) override;
    CommandList syncGroupCmdArray_;
    // Assigned anew by each readCommands(), so it holds the commands of one reply.
    CommandList syncGroupCmdResArray_;
};

}  // namespace quenta
