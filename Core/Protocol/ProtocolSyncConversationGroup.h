/*
 * Carries one synchronisation of conversation groups: the pending changes are set before packing,
 * and parsing the reply fills a second list for the caller to read. The list key and the
 * synchronisation times are kept by ProtocolSyncBase.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelSyncConversationGroupCmd.h"
#include "Core/Protocol/ProtocolSyncBase.h"

namespace quenta {

// Synchronises the conversation groups.
class ProtocolSyncConversationGroup : public ProtocolSyncBase {
public:
    static constexpr uint32_t kCode = 4106;
    using CommandList = std::vector<std::shared_ptr<HVPTModelSyncConversationGroupCmd>>;

    ProtocolSyncConversationGroup();

    // The client's pending changes.
    const CommandList& syncConverGroupCmdArray() const { return syncConverGroupCmdArray_; }
    void setSyncConverGroupCmdArray(CommandList value) { syncConverGroupCmdArray_ = std::move(value); }
    // The changes for the client, from the reply.
    const CommandList& syncConverGroupCmdResArray() const { return syncConverGroupCmdResArray_; }
    void setSyncConverGroupCmdResArray(CommandList value) { syncConverGroupCmdResArray_ = std::move(value); }

private:
    // The base reaches both overrides through its virtual declarations while it packs and parses.
    nlohmann::json packCommands() const override;
    void readCommands(const nlohmann::json& reply) override;
    CommandList syncConverGroupCmdArray_;
    // Kept apart from the request list, so that reading a reply leaves the pending changes as they
    // were.
    CommandList syncConverGroupCmdResArray_;
};

}  // namespace quenta
