#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9109: writes a group's data items (numbers as decimal text). The reply is the state only.
class ProtocolConversationGroupUpdateData : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9109;

    ProtocolConversationGroupUpdateData();

    int64_t converGroupID = 0;  // "qunId"
    std::vector<std::shared_ptr<HVPTModelDataItem>> dataItemList;

    // "qunId" and "dataItemList" (an array, possibly empty) always; "sessionId" when set.
    void pack() override;
};

}  // namespace quenta
