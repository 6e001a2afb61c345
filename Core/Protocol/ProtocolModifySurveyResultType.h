#pragma once

#include <cstdint>
#include <optional>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 10110: changes who may see a survey's results.
class ProtocolModifySurveyResultType : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 10110;

    ProtocolModifySurveyResultType();

    std::optional<int64_t> surveyId;
    // Request; replaced by the reply's "resultType" when the state code is 0.
    std::optional<int64_t> resultType;

    // {"sessionId", "surveyId", "resultType"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
