/*
 * Carries one synchronisation of the user's own card: the caller sets the pending changes, has the
 * message packed, and after parsing takes the service's changes from a separate result list.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelSyncMyCardCmd.h"
#include "Core/Protocol/ProtocolSyncBase.h"

namespace quenta {

// Synchronises the user's own card.
class ProtocolSyncSelfCard : public ProtocolSyncBase {
public:
    static constexpr uint32_t kCode = 4104;
    using CommandList = std::vector<std::shared_ptr<HVPTModelSyncMyCardCmd>>;

    ProtocolSyncSelfCard();

    // The client's pending changes.
    const CommandList& syncMyCardCmdArray() const { return syncMyCardCmdArray_; }
    // Takes the list by value, so a caller can move it in; the commands themselves remain shared
    // with other holders of the pointers.
    void setSyncMyCardCmdArray(CommandList value) { syncMyCardCmdArray_ = std::move(value); }
    // The changes for the client, from the reply.
    const CommandList& syncMyCardCmdResArray() const { return syncMyCardCmdResArray_; }
    void setSyncMyCardCmdResArray(CommandList value) { syncMyCardCmdResArray_ = std::move(value); }

private:
    // Supplies what differs from the other families; the rest of the body is built by the base.
    nlohmann::json packCommands() const override;
    void readCommands(const nlohmann::json& reply) override;
    CommandList syncMyCardCmdArray_;
    CommandList syncMyCardCmdResArray_;
};

}  // namespace quenta
