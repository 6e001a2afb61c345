/*
 * Asks the service to take the user out of a group and deletes the local group only after an
 * accepted answer, so a refused request leaves it in place.
 */
#include "Core/Business/Request/HVExitQunRequest.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Protocol/ProtocolConversationGroupExit.h"

namespace quenta {

HVExitQunRequest::HVExitQunRequest(int64_t qunId, const std::shared_ptr<HVRequestDelegate>& delegate) : qunId_(qunId) {
    setDelegate(delegate);
}

void HVExitQunRequest::startAsyn() {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolConversationGroupExit>();
    message->setSessionID(sessionId);
    message->converGroupID = qunId_;
    message->pack();
    // Capturing the request keeps it, and with it the group id the callback reads, alive until the
    // answer has been handled.
    send(std::move(message), [self = std::static_pointer_cast<HVExitQunRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolConversationGroupExit answer;
        if (!self->acceptAnswer(packet, answer)) return;
        HVMessageGroupBuzManager().deleteMessageGroupWithID(self->qunId_, kDeleteAsLeaving);
        self->onRequestResponse();
    });
}

}  // namespace quenta
