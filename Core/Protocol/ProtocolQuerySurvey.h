#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Core/Model/HVModelSurvey.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 10109: reads one survey.
class ProtocolQuerySurvey : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 10109;

    ProtocolQuerySurvey();

    std::optional<int64_t> surveyId;
    // Reply, read only when the state code is 0.
    std::shared_ptr<HVModelSurvey> survey;

    // {"sessionId", "surveyId"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
