#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelOrgModifyStatus.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14102: which parts of the user's organisations changed since a time (the first step
// of the directory download).
// Result keys: "orgModifyStatusList", "serverTime".
class ProtocolQueryOrgModifiedStatus : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14102;

    ProtocolQueryOrgModifiedStatus();

    std::optional<std::vector<int64_t>> orgIds;  // absent for every organisation of the user
    // Milliseconds since 1970: the service time of the last complete download.
    std::optional<int64_t> lastQueryTime;
    std::optional<std::vector<std::shared_ptr<HVModelOrgModifyStatus>>> orgModifyStatusList;  // reply
    std::optional<int64_t> serverTime;                                                        // reply

    // {"sessionId", "orgIds", "lastQueryTime"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta
