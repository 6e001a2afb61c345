/*
 * Checks for a newer client and ends in one of three ways: an error text, a no-update text, or a
 * stored package with no delegate call. The session id only gates the query; the message itself is
 * given the login name.
 */
#include "Core/Business/Request/HVQueryUpdateInfoRequest.h"

#include "Core/Business/Request/HVRequest.h"
#include "Core/Business/RequestSending.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolQueryUpdatePackage.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

void HVQueryUpdateInfoRequest::queryUpdateInfo() {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return onQueryUpdateInfoError(HVRequest::kNullSessionId);
    auto message = std::make_shared<ProtocolQueryUpdatePackage>();
    message->setLoginName(HVSettings::getInstance()->loginMobileNumber());
    message->pack();
    auto self = shared_from_this();
    RequestSending::send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) { self->queryUpdateInfoCallback(packet); }, [self](const Error& error) { self->onQueryUpdateInfoError(error.description); }, self);
}

void HVQueryUpdateInfoRequest::queryUpdateInfoCallback(const std::shared_ptr<ProtocolBase>& packet) {
    // Cleared before any test, so even a refusal or a packet of the wrong kind drops an earlier
    // forced update. A missing session or a transport failure does not pass through here and
    // leaves the flag alone.
    HVSettings::getInstance()->setIsForce(false);
    if (!RequestSending::isAnswerWithBody(packet, ProtocolQueryUpdatePackage::kCode)) {
        return onQueryUpdateInfoError(HVRequest::kUnknownError);
    }
    ProtocolQueryUpdatePackage answer;
    answer.parseBody(packet->body());
    if (answer.stateCode() != 0) return onQueryUpdateInfoError(answer.stateDesc().value_or(HVRequest::kUnknownError));
    // Only the value 1 counts as an update; any other falls through to the no-update text.
    if (answer.needUpdate() == 1) return SessionManager::storeUpdatePackage(answer);
    RequestSending::tellOnMain(delegate_, [](HVQueryUpdateInfoDelegate& delegate) {
        if (delegate.onQueryUpdateInfoResponse) delegate.onQueryUpdateInfoResponse(kNoUpdateText);
    });
}

void HVQueryUpdateInfoRequest::onQueryUpdateInfoError(const std::string& text) {
    RequestSending::tellOnMain(delegate_, [text](HVQueryUpdateInfoDelegate& delegate) {
        if (delegate.onQueryUpdateInfoError) delegate.onQueryUpdateInfoError(text);
    });
}

}  // namespace quenta
