#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 5108: pages the messages one member wrote in a group backwards.
class ProtocolQueryPreQunMessageByLoginName : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5108;

    ProtocolQueryPreQunMessageByLoginName();

    int32_t type = 0;
    std::optional<std::string> dialogID;
    std::optional<std::string> loginName;
    int64_t userMessageId = 0;  // where paging starts; 0 none
    int32_t count = 0;          // page size
    // Reply, read only when the state code is 0 ("userMessages").
    std::optional<std::vector<std::shared_ptr<HVModelMessage>>> userMsgList;

    // "count" and "type" always; "userMessageId" when not 0; the texts when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
