#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 10111: exports a survey's results.
class ProtocolExportSurvey : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 10111;

    ProtocolExportSurvey();

    std::optional<int64_t> surveyId;
    // Reply, read only when the state code is 0: a link to the exported results.
    std::optional<std::string> url;

    // {"sessionId", "surveyId"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
