#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

class HVModelMessage;

// Lists a group's welcome messages (9115) for the delegate to read from messageList().
class HVQueryWelcomeMessageListRequest : public HVRequest {
public:
    HVQueryWelcomeMessageListRequest(int64_t qunId, const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;
    std::vector<std::shared_ptr<HVModelMessage>> messageList() const;

private:
    const int64_t qunId_;
    mutable std::mutex listMutex_;
    std::vector<std::shared_ptr<HVModelMessage>> messageList_;
};

}  // namespace quenta
