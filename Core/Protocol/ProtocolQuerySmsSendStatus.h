#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelSimpleSmsSendStatus.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 5112: the delivery state of the SMS copies of a group message.
class ProtocolQuerySmsSendStatus : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 5112;

    ProtocolQuerySmsSendStatus();

    std::optional<int64_t> userMessageId;  // the message's server identifier
    // Reply, read whatever the state code ("simpleSmsSendStatusList"); empty when absent.
    std::vector<std::shared_ptr<HVModelSimpleSmsSendStatus>> smsSendStatusList;

    // {"sessionId", "userMessageId"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
