#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Core/Model/HVModelSurvey.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 10107: creates a survey in a group.
class ProtocolCreateSurvey : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 10107;

    ProtocolCreateSurvey();

    // Request: the new survey (nested under "survey"); reply, read only when the state code is 0:
    // the survey created.
    std::shared_ptr<HVModelSurvey> survey;
    std::optional<int64_t> notifyAll;

    // {"sessionId", "notifyAll", "survey"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
