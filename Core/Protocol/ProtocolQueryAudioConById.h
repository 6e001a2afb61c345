#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Core/Model/HVModelAudioConference.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 15103: reads one conference with its members.
class ProtocolQueryAudioConById : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15103;

    ProtocolQueryAudioConById();

    std::optional<int64_t> conId;
    // Reply, read whatever the state code (a record with nothing filled in when absent).
    std::shared_ptr<HVModelAudioConference> audioCon;

    // {"sessionId", "conId"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
