#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

class HVModelMessageGroupMember;

// Adds members to a group (9102) and stores the members the answer lists.
class HVAddQunMembersRequest : public HVRequest {
public:
    HVAddQunMembersRequest(std::vector<std::shared_ptr<HVModelMessageGroupMember>> qunMembers, int64_t qunId,
                           const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;

private:
    void onAnswer(const std::shared_ptr<ProtocolBase>& packet);

    const std::vector<std::shared_ptr<HVModelMessageGroupMember>> qunMembers_;
    const int64_t qunId_;
};

}  // namespace quenta
