/*
 * Sends a card query for one mobile and keeps the decoded card under a mutex, as the answer may be
 * written on one thread while card() is read on another. The base class reports a missing session
 * and a refused answer, so the closure handles success alone.
 */
#include "Core/Business/Request/HVQueryCardRequest.h"

#include "Core/Protocol/ProtocolQueryCard.h"

namespace quenta {

HVQueryCardRequest::HVQueryCardRequest(std::string mobile, const std::shared_ptr<HVRequestDelegate>& delegate)
    : mobile_(std::move(mobile)) {
    setDelegate(delegate);
}

std::shared_ptr<HVModelContactCard> HVQueryCardRequest::card() const {
    std::lock_guard lock(cardMutex_);
    return card_;
}

void HVQueryCardRequest::startAsyn() {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolQueryCard>();
    message->setSessionId(sessionId);
    message->setMobile(mobile_);
    message->pack();
    send(std::move(message), [self = std::static_pointer_cast<HVQueryCardRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolQueryCard answer;
        if (!self->acceptAnswer(packet, answer)) return;
        {
            std::lock_guard lock(self->cardMutex_);
            self->card_ = answer.card();
        }
        // Runs after the card is stored and cardMutex_ is released, so a delegate that calls
        // card() finds the new value.
        self->onRequestResponse();
    });
}

}  // namespace quenta
