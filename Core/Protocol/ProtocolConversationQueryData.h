#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9107: reads a group's data items (counters, the mute setting, the coin account).
class ProtocolConversationQueryData : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9107;

    ProtocolConversationQueryData();

    int64_t converGroupID = 0;                                 // "qunId"
    std::optional<std::vector<std::string>> dataItemNameList;  // "dataItemNames"
    // Reply, read only when the state code is 0.
    std::optional<std::vector<std::shared_ptr<HVPTModelDataItem>>> dataItemList;

    // "qunId" always; "sessionId" and "dataItemNames" when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
