#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelActivityRecord.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 10108: answers a survey. The reply is the state only.
class ProtocolJoinSurvey : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 10108;

    ProtocolJoinSurvey();

    std::optional<int64_t> surveyId;
    // The answers, one record per chosen option.
    std::optional<std::vector<std::shared_ptr<HVModelActivityRecord>>> activityRecords;

    // {"sessionId", "surveyId", "activityRecords"}, each when set.
    void pack() override;
};

}  // namespace quenta
