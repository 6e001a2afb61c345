/*
 * Fetches a group's welcome messages through the HVRequest flow and keeps them under a mutex
 * shared by the answer closure and messageList().
 */
#include "Core/Business/Request/HVQueryWelcomeMessageListRequest.h"

#include "Core/Protocol/ProtocolQueryWelcomeMessageList.h"

namespace quenta {

HVQueryWelcomeMessageListRequest::HVQueryWelcomeMessageListRequest(int64_t qunId,
                                                                   const std::shared_ptr<HVRequestDelegate>& delegate)
    : qunId_(qunId) {
    setDelegate(delegate);
}

// Returns a copy made under the lock, so the caller can walk it while a new answer replaces the
// list; the message objects themselves are shared.
std::vector<std::shared_ptr<HVModelMessage>> HVQueryWelcomeMessageListRequest::messageList() const {
    std::lock_guard lock(listMutex_);
    return messageList_;
}

void HVQueryWelcomeMessageListRequest::startAsyn() {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolQueryWelcomeMessageList>();
    message->setSessionID(sessionId);
    message->qunId = qunId_;
    message->pack();
    send(std::move(message), [self = std::static_pointer_cast<HVQueryWelcomeMessageListRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolQueryWelcomeMessageList answer;
        if (!self->acceptAnswer(packet, answer)) return;
        {
            std::lock_guard lock(self->listMutex_);
            // An answer without a list empties the stored one, whereas a refusal has returned
            // above and leaves it as it was.
            self->messageList_ = answer.userMessageList.value_or(std::vector<std::shared_ptr<HVModelMessage>>());
        }
        self->onRequestResponse();
    });
}

}  // namespace quenta
