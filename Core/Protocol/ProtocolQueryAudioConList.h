#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelAudioConference.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 15102: the conferences of a group, or of every group of the user when qunId is unset.
class ProtocolQueryAudioConList : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15102;

    ProtocolQueryAudioConList();

    std::optional<int64_t> qunId;
    // Reply, read whatever the state code; empty unless the reply carries an array.
    std::vector<std::shared_ptr<HVModelAudioConference>> audioConList;

    // {"sessionId", "qunId"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
