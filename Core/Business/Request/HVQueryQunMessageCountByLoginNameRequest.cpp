/*
 * Asks for a single number and reports it through one of two callbacks on the main loop. The
 * session check, the transport and both tests of the answer share fail(), which takes no argument,
 * so the texts of the service and the transport are dropped.
 */
#include "Core/Business/Request/HVQueryQunMessageCountByLoginNameRequest.h"

#include "Core/Business/RequestSending.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolCountQunMessageByLoginName.h"

namespace quenta {

HVQueryQunMessageCountByLoginNameRequest::HVQueryQunMessageCountByLoginNameRequest(
    std::string dialogID, std::string loginName, uint32_t messageType,
    const std::shared_ptr<HVQueryQunMessageCountByLoginNameDelegate>& delegate)
    : dialogID_(std::move(dialogID)), loginName_(std::move(loginName)), messageType_(messageType), delegate_(delegate) {}

void HVQueryQunMessageCountByLoginNameRequest::queryMessageCount() {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return fail();
    auto message = std::make_shared<ProtocolCountQunMessageByLoginName>();
    message->setSessionID(sessionId);
    message->type = static_cast<int32_t>(messageType_);
    message->dialogID = dialogID_;
    message->loginName = loginName_;
    message->pack();
    // The closures own the request, so the caller may let go of it once this method returns. The
    // delegate is held only weakly and has to be kept by the caller.
    auto self = shared_from_this();
    RequestSending::send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) {
            // This test comes first because packet->body() is read right after it.
            if (!RequestSending::isAnswerWithBody(packet, ProtocolCountQunMessageByLoginName::kCode)) return self->fail();
            ProtocolCountQunMessageByLoginName answer;
            answer.parseBody(packet->body());
            if (answer.stateCode() != 0) return self->fail();
            // A count of 0 is a success like any other and goes to the response callback.
            RequestSending::tellOnMain(self->delegate_, [count = answer.count](HVQueryQunMessageCountByLoginNameDelegate& delegate) {
                if (delegate.onQueryQunMessageCountByLoginNameResponse) delegate.onQueryQunMessageCountByLoginNameResponse(count);
            });
        }, [self](const Error&) { self->fail(); }, self);
}

void HVQueryQunMessageCountByLoginNameRequest::fail() {
    RequestSending::tellOnMain(delegate_, [](HVQueryQunMessageCountByLoginNameDelegate& delegate) {
        if (delegate.onQueryQunMessageCountByLoginNameError) delegate.onQueryQunMessageCountByLoginNameError(kFailedText);
    });
}

}  // namespace quenta
