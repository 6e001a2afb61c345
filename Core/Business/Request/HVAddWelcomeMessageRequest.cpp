/*
 * Pins or unpins a welcome message at the service through one sending routine. startAsyn fills and
 * sends whatever the virtual makeMessage supplies, so the removing request differs only in that
 * factory.
 */
#include "Core/Business/Request/HVAddWelcomeMessageRequest.h"

#include "Core/Protocol/ProtocolAddWelcomeMessage.h"
#include "Core/Protocol/ProtocolRemoveWelcomeMessage.h"

namespace quenta {

HVAddWelcomeMessageRequest::HVAddWelcomeMessageRequest(int64_t messageId, int64_t qunId,
                                                       const std::shared_ptr<HVRequestDelegate>& delegate)
    : messageId_(messageId), qunId_(qunId) {
    setDelegate(delegate);
}

std::shared_ptr<ProtocolAddWelcomeMessage> HVAddWelcomeMessageRequest::makeMessage() const {
    return std::make_shared<ProtocolAddWelcomeMessage>();
}

// The removing message is handed back as the adding type, through which startAsyn sets its
// messageId and qunId.
std::shared_ptr<ProtocolAddWelcomeMessage> HVRemoveWelcomeMessageRequest::makeMessage() const {
    return std::make_shared<ProtocolRemoveWelcomeMessage>();
}

void HVAddWelcomeMessageRequest::startAsyn() {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = makeMessage();
    message->setSessionID(sessionId);
    message->messageId = messageId_;
    message->qunId = qunId_;
    message->pack();
    send(message, [self = std::static_pointer_cast<HVAddWelcomeMessageRequest>(shared_from_this())](
                      const std::shared_ptr<ProtocolBase>& packet) {
        // The answer is read into a second message from the same factory, so an unpin answer is
        // read by the unpin type; the virtual call through self picks it.
        const auto answer = self->makeMessage();
        if (self->acceptAnswer(packet, *answer)) self->onRequestResponse();
    });
}

}  // namespace quenta
