#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14115: reads an organisation's settings items.
// Result keys: "dataItemList".
class ProtocolQueryOrgData : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14115;

    ProtocolQueryOrgData();

    std::optional<int64_t> orgId;
    std::optional<std::vector<std::string>> dataItemNames;                        // e.g. "visibleFlag", "orgMgrSwitch"
    std::optional<std::vector<std::shared_ptr<HVPTModelDataItem>>> dataItemList;  // reply

    // {"sessionId", "orgId", "dataItemNames"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta
