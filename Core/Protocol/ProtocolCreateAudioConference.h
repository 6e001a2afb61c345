#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 15101: creates a telephone conference for a group. Like every conference request it is read
// into the instance that was sent, whatever the state code.
class ProtocolCreateAudioConference : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15101;

    ProtocolCreateAudioConference();

    // Request: the new conference; reply: the conference created with its members (a record with
    // nothing filled in when the reply lacks it).
    std::shared_ptr<HVModelAudioConference> audioCon;
    std::optional<int64_t> notifyAll;  // 2 tells the members by SMS, 0 does not
    // Reply: the group made for the conference, only when the reply carries "qun".
    std::shared_ptr<HVModelMessageGroup> qun;

    // {"sessionId", "audioCon", "notifyAll"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
