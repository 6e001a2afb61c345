#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelSyncPhotoInfoCmd.h"
#include "Core/Protocol/ProtocolSyncBase.h"

namespace quenta {

// Synchronises the head photo of the user's own card.
class ProtocolSyncPhotoInfo : public ProtocolSyncBase {
public:
    static constexpr uint32_t kCode = 4105;
    using CommandList = std::vector<std::shared_ptr<HVPTModelSyncPhotoInfoCmd>>;

    ProtocolSyncPhotoInfo();

    // The client's pending changes.
    const CommandList& syncPhotoInfoCmdArray() const { return syncPhotoInfoCmdArray_; }
    void setSyncPhotoInfoCmdArray(CommandList value) { syncPhotoInfoCmdArray_ = std::move(value); }
    // The changes for the client, from the reply.
    const CommandList& syncPhotoInfoCmdResArray() const { return syncPhotoInfoCmdResArray_; }
    void setSyncPhotoInfoCmdResArray(CommandList value) { syncPhotoInfoCmdResArray_ = std::move(value); }

private:
    nlohmann::json packCommands() const override;
    void readCommands(const nlohmann::json& reply) override;
    CommandList syncPhotoInfoCmdArray_;
    CommandList syncPhotoInfoCmdResArray_;
};

}  // namespace quenta
