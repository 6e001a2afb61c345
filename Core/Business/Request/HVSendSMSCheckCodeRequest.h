#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

// Has the service send an SMS check code to a mobile (1101, before sign-in: no session); on
// success checkCode() is the code sent, for the screen to compare with what the user types.
class HVSendSMSCheckCodeRequest : public HVRequest {
public:
    HVSendSMSCheckCodeRequest(std::string mobile, const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;
    std::string checkCode() const;

private:
    const std::string mobile_;
    mutable std::mutex codeMutex_;
    std::string checkCode_;
};

}  // namespace quenta
