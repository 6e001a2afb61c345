/*
 * Changes the password on the service first and then logs in locally with the new one. The plain
 * password stays in the request until the answer, because the local login takes it rather than the
 * encrypted form that was sent.
 */
#include "Core/Business/Request/HVModifyPasswordRequest.h"

#include "Core/Protocol/ProtocolModifyPassword.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

HVModifyPasswordRequest::HVModifyPasswordRequest(std::string password, const std::shared_ptr<HVRequestDelegate>& delegate)
    : password_(std::move(password)) {
    setDelegate(delegate);
}

void HVModifyPasswordRequest::startAsyn() {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    const auto settings = HVSettings::getInstance();
    const auto digest = EncryptUtils::getPasswordMD5(password_);
    // The digest, not the password itself, is encrypted with the session key. A missing digest
    // skips the encryption, so a failure of either step ends in the one check below.
    const auto encrypted = digest ? EncryptUtils::getPasswordAESForModify(*digest, settings->sessionKey()) : std::nullopt;
    if (!encrypted) return onError(Error{"client", 0, "密码加密失败"});
    auto message = std::make_shared<ProtocolModifyPassword>();
    message->setSessionID(sessionId);
    message->setReNewPass(*encrypted);
    message->pack();
    send(std::move(message), [self = std::static_pointer_cast<HVModifyPasswordRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolModifyPassword answer;
        if (!self->acceptAnswer(packet, answer)) return;
        const auto settings = HVSettings::getInstance();
        // The service has already accepted the new password here, so a failure reported from this
        // point concerns the local step alone.
        if (!settings->loginWithName(settings->loginMobileNumber(), self->password_)) {
            return self->onError(Error{kErrorDomainSocket, 0, kDatabaseUpdateFailed});
        }
        self->onRequestResponse();
    });
}

}  // namespace quenta
