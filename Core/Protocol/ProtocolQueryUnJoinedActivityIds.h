#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 10112: the activities of a group the user has not joined.
class ProtocolQueryUnJoinedActivityIds : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 10112;

    ProtocolQueryUnJoinedActivityIds();

    std::optional<int64_t> qunId;
    // Reply, read only when the state code is 0: the activities' identifiers, in the reply's order.
    std::optional<std::vector<int64_t>> activityIds;

    // {"sessionId", "qunId"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
