#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelActivity.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 10102: takes part in an activity or votes.
class ProtocolJoinActivity : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 10102;

    ProtocolJoinActivity();

    std::optional<int64_t> activityId;
    std::optional<std::vector<int64_t>> optionIds;  // the chosen options
    // Reply, read only when the state code is 0: the activity with its new records.
    std::shared_ptr<HVModelActivity> activity;

    // {"sessionId", "activityId", "optionIds"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
