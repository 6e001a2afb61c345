/*
 * Sends the mobile number and keeps the code from the answer under its own mutex, since the answer
 * handler and the reader of checkCode() may run on different threads.
 */
#include "Core/Business/Request/HVSendSMSCheckCodeRequest.h"

#include "Core/Protocol/ProtocolSendCheckCodeSMS.h"

namespace quenta {

HVSendSMSCheckCodeRequest::HVSendSMSCheckCodeRequest(std::string mobile, const std::shared_ptr<HVRequestDelegate>& delegate)
    : mobile_(std::move(mobile)) {
    setDelegate(delegate);
}

// Returns a copy made under the lock; empty until an answer has been accepted.
std::string HVSendSMSCheckCodeRequest::checkCode() const {
    std::lock_guard lock(codeMutex_);
    return checkCode_;
}

void HVSendSMSCheckCodeRequest::startAsyn() {
    auto message = std::make_shared<ProtocolSendCheckCodeSMS>();
    message->setMobile(mobile_);
    message->pack();
    send(std::move(message), [self = std::static_pointer_cast<HVSendSMSCheckCodeRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolSendCheckCodeSMS answer;
        if (!self->acceptAnswer(packet, answer)) return;
        {
            // The scope releases the lock before success is queued, so the delegate finds the code
            // already stored. An answer without a code stores an empty string and still counts as
            // success.
            std::lock_guard lock(self->codeMutex_);
            self->checkCode_ = answer.resultCode().value_or(std::string());
        }
        self->onRequestResponse();
    });
}

}  // namespace quenta
