#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelAudioConference.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 15107: the page of the user's conferences older than a known one.
class ProtocolQueryPreAudioCons : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15107;

    ProtocolQueryPreAudioCons();

    std::optional<int64_t> conId;  // the oldest shown; unset for the first page
    std::optional<int64_t> count;  // page size
    // Reply, read whatever the state code, in the reply's order; empty when absent.
    std::vector<std::shared_ptr<HVModelAudioConference>> audioConList;

    // {"sessionId", "conId", "count"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
