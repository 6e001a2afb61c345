#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 15108: the call records of a conference.
class ProtocolQueryAudioConRecord : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15108;

    ProtocolQueryAudioConRecord();

    std::optional<int64_t> conId;
    // Reply, read whatever the state code; empty when absent.
    std::vector<std::shared_ptr<HVModelAudioConferenceRecord>> audioConRecordList;

    // {"sessionId", "conId"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
