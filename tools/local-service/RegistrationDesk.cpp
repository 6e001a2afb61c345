/*
 * Answers the two commands a client sends before it has an account. The desk keeps no state of its
 * own: it asks the session desk about accounts and the account desk about check codes.
 * Registration goes through its checks in order, each with its own refusal, and writes the account
 * as the last step.
 */
#include "tools/local-service/RegistrationDesk.h"

#include <string>

#include "tools/local-service/BodyValue.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

RegistrationDesk::RegistrationDesk(LocalService& service, SessionDesk& sessions, AccountDesk& accounts)
    : sessions_(sessions), accounts_(accounts) {
    service.on(1104, [this](const ReceivedFrame& request) { return isMobileRegistered(request); });
    service.on(1103, [this](const ReceivedFrame& request) { return registerWithCheckCode(request); });
}

std::vector<ServiceReply> RegistrationDesk::isMobileRegistered(const ReceivedFrame& request) {
    const std::string mobile = bodyValue(request.packet.body, "mobile", std::string());
    if (!AccountDesk::isMobileNumber(mobile)) return DeskReply::refusal(AccountDesk::kStateBadMobile, AccountDesk::kBadMobileText);
    return DeskReply::success({{"result", sessions_.hasAccount(mobile) ? 1 : 0}});
}

std::vector<ServiceReply> RegistrationDesk::registerWithCheckCode(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const std::string mobile = bodyValue(body, "loginName", std::string());
    if (!AccountDesk::isMobileNumber(mobile)) return DeskReply::refusal(AccountDesk::kStateBadMobile, AccountDesk::kBadMobileText);
    // Comes before the check code is taken, so a mobile that already has an account is refused
    // here and setPasswordDigest below is not reached for it.
    if (sessions_.hasAccount(mobile)) return DeskReply::refusal(kStateRegistered, kRegisteredText);
    if (!accounts_.takeCheckCode(mobile, bodyValue(body, "checkCode", std::string()))) {
        return DeskReply::refusal(AccountDesk::kStateBadCheckCode, AccountDesk::kBadCheckCodeText);
    }
    auto digest = sessions_.digestFromRSA(bodyValue(body, "password", std::string()));
    // Without a digest nothing is written, so a refused request leaves no account behind.
    if (!digest) return DeskReply::refusal(AccountDesk::kStateNoPassword, AccountDesk::kNoPasswordText);
    sessions_.setPasswordDigest(mobile, std::move(*digest));
    return DeskReply::success();
}

}  // namespace quenta::service
