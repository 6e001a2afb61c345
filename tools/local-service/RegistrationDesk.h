#pragma once

#include <cstdint>
#include <vector>

#include "tools/local-service/AccountDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The registration of new accounts, before sign-in: whether a mobile is registered (1104) and the
// registration with the SMS check code the account desk sent to that mobile (1103), which creates
// the account with the password digest sent under the service's key, so the new user can sign in.
// Mobiles the service does not serve are refused. Handlers run on the service's run loop.
class RegistrationDesk {
public:
    static constexpr int64_t kStateRegistered = 11;
    static constexpr const char* kRegisteredText = "手机号已注册";

    RegistrationDesk(LocalService& service, SessionDesk& sessions, AccountDesk& accounts);

private:
    std::vector<ServiceReply> isMobileRegistered(const ReceivedFrame& request);
    std::vector<ServiceReply> registerWithCheckCode(const ReceivedFrame& request);

    SessionDesk& sessions_;
    AccountDesk& accounts_;
};

}  // namespace quenta::service
