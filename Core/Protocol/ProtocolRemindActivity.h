#pragma once

#include <cstdint>
#include <optional>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 10106: reminds the members of a group who have not answered an activity. The reply is the
// state only.
class ProtocolRemindActivity : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 10106;

    ProtocolRemindActivity();

    std::optional<int64_t> activityId;

    // {"sessionId", "activityId"}, each when set.
    void pack() override;
};

}  // namespace quenta
