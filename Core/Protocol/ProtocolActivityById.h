#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Core/Model/HVModelActivity.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// The common form of the commands on one activity that answer with it (ending and reading).
class ProtocolActivityById : public ProtocolSessionBase {
public:
    std::optional<int64_t> activityId;
    // Reply, read only when the state code is 0.
    std::shared_ptr<HVModelActivity> activity;

    // {"sessionId", "activityId"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;

protected:
    explicit ProtocolActivityById(uint32_t code);
};

}  // namespace quenta
