#pragma once

#include <memory>
#include <string>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

// Resets the password with an SMS check code (1109, before sign-in: no session). The new password
// travels as its digest encrypted with the service's public key, never in clear; once the service
// agrees the login is stored with the new password. A password the crypto cannot encrypt fails
// with its error and sends nothing.
class HVResetPasswordWithCheckCodeRequest : public HVRequest {
public:
    HVResetPasswordWithCheckCodeRequest(std::string checkCode, std::string loginName, std::string password,
                                        const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;

private:
    const std::string checkCode_;
    const std::string loginName_;
    const std::string password_;
};

}  // namespace quenta
