#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelActivity.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 10105: the activities of a group changed since a time.
class ProtocolQueryNewActivity : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 10105;

    ProtocolQueryNewActivity();

    // Milliseconds since 1970; 0 asks for everything. The reply's "serverSynchTime" replaces it
    // (0 when absent).
    int64_t lastSynchTime = 0;
    int64_t count = 0;  // kept, not sent
    std::optional<int64_t> qunId;
    std::optional<int64_t> category;
    // Reply, read only when the state code is 0.
    std::optional<std::vector<std::shared_ptr<HVModelActivity>>> activitys;

    // "lastSynchTime" always; "sessionId", "qunId" and "category" when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
