/*
 * Encrypts the new password, sends it with the check code, and on acceptance stores the login
 * locally before success is reported. Each failure ends in one onError() or in acceptAnswer(), so
 * a run delivers one outcome.
 */
#include "Core/Business/Request/HVResetPasswordWithCheckCodeRequest.h"

#include "Core/Protocol/ProtocolResetPasswordWithCheckCode.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

HVResetPasswordWithCheckCodeRequest::HVResetPasswordWithCheckCodeRequest(
    std::string checkCode, std::string loginName, std::string password, const std::shared_ptr<HVRequestDelegate>& delegate)
    : checkCode_(std::move(checkCode)), loginName_(std::move(loginName)), password_(std::move(password)) {
    setDelegate(delegate);
}

void HVResetPasswordWithCheckCodeRequest::startAsyn() {
    const auto digest = EncryptUtils::getPasswordMD5(password_);
    // Preset for the case where no digest comes back: getPasswordRSA is then not called and cannot
    // fill in its own error.
    Error error{"client", 0, "密码加密失败"};
    const auto encrypted = digest ? EncryptUtils::getPasswordRSA(*digest, &error) : std::nullopt;
    if (!encrypted) return onError(error);
    auto message = std::make_shared<ProtocolResetPasswordWithCheckCode>();
    message->setLoginMobile(loginName_);
    message->setReCheckCode(checkCode_);
    message->setReNewPass(*encrypted);
    message->pack();
    // The captured pointer keeps login name and password available to the handler;
    // shared_from_this() requires the request to be owned by a shared_ptr.
    send(std::move(message), [self = std::static_pointer_cast<HVResetPasswordWithCheckCodeRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolResetPasswordWithCheckCode answer;
        if (!self->acceptAnswer(packet, answer)) return;
        // Runs only after state code 0. When storing fails, the outcome is a failure although the
        // service accepted the reset.
        if (!HVSettings::getInstance()->loginWithName(self->loginName_, self->password_)) {
            return self->onError(Error{kErrorDomainSocket, 0, kDatabaseUpdateFailed});
        }
        self->onRequestResponse();
    });
}

}  // namespace quenta
