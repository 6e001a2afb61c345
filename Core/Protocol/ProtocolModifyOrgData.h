#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14116: changes an organisation's settings items ("0" or "1" as text). The reply is
// the state only.
class ProtocolModifyOrgData : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14116;

    ProtocolModifyOrgData();

    std::optional<int64_t> orgId;
    std::optional<std::vector<std::shared_ptr<HVPTModelDataItem>>> dataItemList;

    // {"sessionId", "orgId", "dataItemList"}, each when set.
    void pack() override;
};

}  // namespace quenta
