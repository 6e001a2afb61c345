#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Model/HVModelSimpleSmsSendStatus.h"

namespace quenta {

// The full delivery record of one SMS copy; packs as its simple base.
class HVModelSmsSendStatus : public HVModelSimpleSmsSendStatus {
public:
    std::optional<int64_t> statusID;  // "id"
    std::optional<std::string> sender;
    std::optional<int64_t> sendTime;
    std::optional<int64_t> receiveTime;
    std::optional<std::string> payAccount;  // the account charged
    std::optional<int64_t> type;
    std::optional<int64_t> qunId;  // "qun_id"
    std::optional<int64_t> msgId;  // the message's server id ("message_id")

    void parseJsonData(const nlohmann::json& body) override;
};

}  // namespace quenta
