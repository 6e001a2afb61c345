#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 15104: invites members into a conference.
class ProtocolInviteAudioConMember : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15104;

    ProtocolInviteAudioConMember();

    std::optional<int64_t> conId;
    // Request: the invited members; reply, read whatever the state code: the members as invited
    // (empty when absent).
    std::vector<std::shared_ptr<HVModelAudioConferenceMember>> conMemberList;

    // "conMemberList" (an array, possibly empty) always; "sessionId" and "conId" when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
