#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelSysMessage.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// The base of the messages that carry a list of system messages under "sysMessages": the fetch
// of pending ones and the push of new ones.
class ProtocolSysMessagesBase : public ProtocolSessionBase {
public:
    // "sysMessages"
    const std::vector<std::shared_ptr<HVModelSysMessage>>& sysMsgArray() const { return sysMsgArray_; }
    void setSysMsgArray(std::vector<std::shared_ptr<HVModelSysMessage>> value) { sysMsgArray_ = std::move(value); }

protected:
    using ProtocolSessionBase::ProtocolSessionBase;

    // Reads the messages of "sysMessages" (empty when the body or the key is missing).
    void readSysMessages(const nlohmann::json* body);

private:
    std::vector<std::shared_ptr<HVModelSysMessage>> sysMsgArray_;
};

}  // namespace quenta
