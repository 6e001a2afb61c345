#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9101: creates a group with its first members.
class ProtocolConversationGroupCreate : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9101;

    ProtocolConversationGroupCreate();

    std::optional<std::string> name;
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> qunMembers;
    int32_t accountType = 0;  // SMS paid by 0 the user (empty payAccount), 2 a billing account
    std::optional<std::string> payAccount;
    int32_t vipFlag = 0;
    int32_t vipCapacity = 0;
    int32_t mode = 0;
    int32_t creatorRole = 0;
    int32_t qunType = 0;  // not sent
    std::optional<std::string> sign;
    // Reply, read whatever the state code: filled from "qun" (keeps its values when absent).
    std::shared_ptr<HVModelMessageGroup> converGroup = std::make_shared<HVModelMessageGroup>();

    // "sessionId", "qunMembers", "accountType", "payAccount", "vipFlag", "mode" and "creatorRole"
    // always; "sign" when not empty, "vipCapacity" when not 0, "name" when set. `sessionID` and
    // `payAccount` (the empty text for the user's own account) are required: without one nothing is
    // packed and the error names it.
    [[nodiscard]] std::optional<Error> packFailure();
    void parseBody(const nlohmann::json* body) override;

private:
    // packFailure(), for a caller that holds the message as a plain packet.
    void pack() override;
};

}  // namespace quenta
