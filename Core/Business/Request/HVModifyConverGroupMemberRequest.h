#pragma once

#include <memory>

#include "Core/Business/Request/HVGroupSettingsRequest.h"

namespace quenta {

class HVModelMessageGroupMember;

// Sends one member's changed data (9108) and, once the service agrees, stores the member.
class HVModifyConverGroupMemberRequest : public HVGroupSettingsRequest {
public:
    HVModifyConverGroupMemberRequest(std::shared_ptr<HVModelMessageGroupMember> messageGroupMember,
                                     const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;

private:
    const std::shared_ptr<HVModelMessageGroupMember> messageGroupMember_;
};

}  // namespace quenta
