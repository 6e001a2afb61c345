#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelSyncUserMsgCmd.h"
#include "Core/Protocol/ProtocolSyncBase.h"

namespace quenta {

class SpooledFrame;

// Synchronises the messages. The reply carries every change since the time asked for, so it may
// come over the size limits: it is then read from a temporary file (parseSpooledReply).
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

    // How reading a reply kept in a temporary file ended.
    enum class SpooledReading {
        read,
        damaged,  // its body is damaged or is not a JSON object
        stopped,  // `stop` answered true
    };
    using OnCommand = std::function<void(const HVPTModelSyncUserMsgCmd& command)>;
    // Given the bytes of text read so far (inflated), answers whether reading is to end.
    using StopReading = std::function<bool(uint64_t textRead)>;
    // Reads a reply kept in a temporary file piece by piece, handing each command to `onCommand`
    // as soon as it is read and keeping none, in memory bounded by one command: a string longer
    // than `maxStringLength` characters is read as "", and marks its command
    // (HVPTModelSyncUserMsgCmd::oversizedString) when the command reads it: a value under a key
    // the client does not read costs only itself. The commands are handed on only for a reply
    // whose status is success: when its "stateCode" comes after the list, the text is read once
    // for the status and again for the list (`stop` then counts each reading from 0). Reading
    // ends at the first piece for which `stop` answers true: the caller bounds the text read. The
    // members outside the list (stateCode, serverSyncTime) are read only when the whole reply is.
    SpooledReading parseSpooledReply(const SpooledFrame& frame, size_t maxStringLength, const StopReading& stop,
                                     const OnCommand& onCommand);

private:
    nlohmann::json packCommands() const override;
    void readCommands(const nlohmann::json& reply) override;
    CommandList syncUserMsgCmdArray_;
    CommandList syncUserMsgCmdResArray_;
};

}  // namespace quenta
