#pragma once

#include <memory>

#include "Core/Business/Request/HVGroupSettingsRequest.h"

namespace quenta {

class HVModelMessageGroup;

// Sends a group's changed settings (9105) and, once the service agrees, stores the group record.
class UpdateConverGroupRequest : public HVGroupSettingsRequest {
public:
    UpdateConverGroupRequest(std::shared_ptr<HVModelMessageGroup> messageGroup,
                             const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;

protected:
    // Sends the group update of messageGroup_.
    void sendUpdate();

    const std::shared_ptr<HVModelMessageGroup> messageGroup_;
};

}  // namespace quenta
