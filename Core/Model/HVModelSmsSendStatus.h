#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Model/HVModelSimpleSmsSendStatus.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// The full delivery record of one SMS copy; packs as its simple base.
class HVModelSmsSendStatus : public HVModelSimpleSmsSendStatus {
public:
    Number statusID;  // "id"
    Text sender;
    Number sendTime;
    Number receiveTime;
    Text payAccount;  // the account charged
    Number type;
    Number qunId;  // "qun_id"
    Number msgId;  // the message's server id ("message_id")

    void parseJsonData(const nlohmann::json& body) override;
};

}  // namespace quenta
