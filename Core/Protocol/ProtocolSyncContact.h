#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelSyncContactCmd.h"
#include "Core/Protocol/ProtocolSyncBase.h"

namespace quenta {

// Synchronises the contacts, possibly over several exchanges of one run: each asks for a batch of commands and carries
// the begin time of the run and the highest service id received so far.
class ProtocolSyncContact : public ProtocolSyncBase {
public:
    static constexpr uint32_t kCode = 4101;
    using CommandList = std::vector<std::shared_ptr<HVPTModelSyncContactCmd>>;

    ProtocolSyncContact();

    // The client's pending changes.
    const CommandList& syncContactCmdArray() const { return syncContactCmdArray_; }
    void setSyncContactCmdArray(CommandList value) { syncContactCmdArray_ = std::move(value); }
    // The changes for the client, from the reply.
    const CommandList& syncContactCmdResArray() const { return syncContactCmdResArray_; }
    void setSyncContactCmdResArray(CommandList value) { syncContactCmdResArray_ = std::move(value); }
    // The number of commands per reply asked for; a reply with fewer ends the run.
    int32_t batchSize() const { return batchSize_; }
    void setBatchSize(int32_t value) { batchSize_ = value; }
    // The begin time of the run (milliseconds since 1970); 0 in its first exchange.
    int64_t syncBeginTime() const { return syncBeginTime_; }
    void setSyncBeginTime(int64_t value) { syncBeginTime_ = value; }
    // The highest service id received so far in the run; 0 in its first exchange.
    int64_t maxServerRecID() const { return maxServerRecID_; }
    void setMaxServerRecID(int64_t value) { maxServerRecID_ = value; }

private:
    nlohmann::json packCommands() const override;
    void readCommands(const nlohmann::json& reply) override;
    // "batchSize", and "synchBeginTime" and "maxServerRecId" when not 0.
    void addRequestFields(nlohmann::json& body) const override;

    CommandList syncContactCmdArray_;
    CommandList syncContactCmdResArray_;
    int32_t batchSize_ = 0;
    int64_t syncBeginTime_ = 0;
    int64_t maxServerRecID_ = 0;
};

}  // namespace quenta
