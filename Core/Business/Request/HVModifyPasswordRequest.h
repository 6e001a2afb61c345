#pragma once

#include <memory>
#include <string>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

// Changes the signed-in user's password (1110). The new password travels as its digest encrypted
// under the session key, never in clear; once the service agrees the login is stored with the
// login mobile and the new password, so the next automatic sign-in uses the new digest.
class HVModifyPasswordRequest : public HVRequest {
public:
    HVModifyPasswordRequest(std::string password, const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;

private:
    const std::string password_;
};

}  // namespace quenta
