#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// The base of the six synchronisation requests: the client sends the service time of its last
// synchronisation of a record family and its own pending changes as commands; the reply carries the
// service time of this synchronisation and the changes for the client. The wire spells the keys
// "Synch".
class ProtocolSyncBase : public ProtocolSessionBase {
public:
    // Milliseconds since 1970; 0 when the family was never synchronised.
    int64_t lastSyncTime() const { return lastSyncTime_; }
    void setLastSyncTime(int64_t value) { lastSyncTime_ = value; }
    // "serverSynchTime" of the reply; 0 when absent.
    int64_t serverSyncTime() const { return serverSyncTime_; }
    void setServerSyncTime(int64_t value) { serverSyncTime_ = value; }
    // The key of the command lists of both directions.
    const char* listKey() const { return listKey_; }

    // {"sessionId", "lastSynchTime" (when not 0), the command list (an empty list for none)} and the
    // family's own keys. `sessionID` is required: without it nothing is packed and the error says
    // so.
    [[nodiscard]] std::optional<Error> packFailure();
    // The status, "serverSynchTime" and the reply commands (empty when the list is absent), whatever
    // the status.
    void parseBody(const nlohmann::json* body) override;

protected:
    ProtocolSyncBase(uint32_t code, const char* listKey);

    // The packed request commands.
    virtual nlohmann::json packCommands() const = 0;
    // Reads the reply commands from the list under listKey() of the reply.
    virtual void readCommands(const nlohmann::json& reply) = 0;
    // Adds the keys of the family after the command list.
    virtual void addRequestFields(nlohmann::json& body) const;

private:
    // packFailure(), for a caller that holds the message as a plain packet.
    void pack() override;

    const char* listKey_;
    int64_t lastSyncTime_ = 0;
    int64_t serverSyncTime_ = 0;
};

}  // namespace quenta
