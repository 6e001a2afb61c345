#pragma once

#include <cstdint>
#include <memory>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

class ProtocolAddWelcomeMessage;

// Pins a group message as a welcome message (9113); nothing changes locally.
class HVAddWelcomeMessageRequest : public HVRequest {
public:
    HVAddWelcomeMessageRequest(int64_t messageId, int64_t qunId, const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;

protected:
    // A fresh message of the request's command.
    virtual std::shared_ptr<ProtocolAddWelcomeMessage> makeMessage() const;

private:
    const int64_t messageId_;
    const int64_t qunId_;
};

// Unpins a welcome message (9114).
class HVRemoveWelcomeMessageRequest : public HVAddWelcomeMessageRequest {
public:
    using HVAddWelcomeMessageRequest::HVAddWelcomeMessageRequest;

protected:
    std::shared_ptr<ProtocolAddWelcomeMessage> makeMessage() const override;
};

}  // namespace quenta
