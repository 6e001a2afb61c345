#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelSysMessage.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// A page of system messages from a known message: the newer ones (ProtocolQueryNewSysMessages) or
// the older ones (ProtocolQueryPreSysMessages). Both send and read the same keys.
class ProtocolSysMessagesQuery : public ProtocolBaseEx {
public:
    ~ProtocolSysMessagesQuery() override;

    const std::optional<int64_t>& sysMessageId() const { return sysMessageId_; }
    void setSysMessageId(std::optional<int64_t> value) { sysMessageId_ = value; }
    const std::optional<int64_t>& count() const { return count_; }
    void setCount(std::optional<int64_t> value) { count_ = value; }
    // The messages of a successful reply; absent after a failure.
    const std::optional<std::vector<std::shared_ptr<HVModelSysMessage>>>& sysMessageList() const {
        return sysMessageList_;
    }

    // {"sessionId", "sysMessageId", "count"}, each when set.
    void pack() override;
    // The status; only on success the messages of "sysMessageList" (empty when absent).
    void parseBody(const nlohmann::json* body) override;
    // The status and, under "sysMessageList", the message objects of the reply that were read.
    nlohmann::json getResultDict() const override;

protected:
    explicit ProtocolSysMessagesQuery(uint32_t code);

private:
    std::optional<int64_t> sysMessageId_;
    std::optional<int64_t> count_;
    std::optional<std::vector<std::shared_ptr<HVModelSysMessage>>> sysMessageList_;
    std::unique_ptr<nlohmann::json> sysMessageObjects_;
};

}  // namespace quenta
