/*
 * Carries a request from its session check to a delegate call on the main loop. A subclass's
 * startAsyn takes the id from sessionIdOrFail, packs a message and passes it to send; its answer
 * closure calls acceptAnswer and, on success, onRequestResponse. Bad or refused answers go through
 * the virtual onRequestError, session and transport failures through onError. The state code and
 * text are guarded by stateMutex_ and set before delivery is posted, so the delegate can read
 * them.
 */
#include "Core/Business/Request/HVRequest.h"

#include "Core/Business/RequestSending.h"
#include "Core/Network/ProtocolBaseEx.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolSessionBase.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

int32_t HVRequest::stateCode() const {
    std::lock_guard lock(stateMutex_);
    return stateCode_;
}

std::string HVRequest::stateDesc() const {
    std::lock_guard lock(stateMutex_);
    return stateDesc_.value_or(std::string());
}

void HVRequest::setStateCode(int32_t code) {
    std::lock_guard lock(stateMutex_);
    stateCode_ = code;
}

void HVRequest::setStateDesc(std::optional<std::string> text) {
    std::lock_guard lock(stateMutex_);
    stateDesc_ = std::move(text);
}

void HVRequest::onRequestResponse() {
    Dispatch::async_main([self = shared_from_this()] {
        // Lowered before the callback, so a request started again from inside it does not lose its
        // flag afterwards.
        self->setRequesting(false);
        auto delegate = self->delegate();
        if (delegate && delegate->onRequestResponse) delegate->onRequestResponse(*self);
    });
}

void HVRequest::onRequestError() {
    {
        // The lock ends with this block because delivery may take stateMutex_ again through
        // stateDesc(), and std::mutex is not recursive.
        std::lock_guard lock(stateMutex_);
        if (!stateDesc_) stateDesc_ = std::string(kUnknownError);
    }
    deliverFailure(true);
}

// Bypasses onRequestError, so a subclass's override of that method does not affect these failures.
// The error's own code is dropped in favour of -1.
void HVRequest::onError(const Error& error, const std::any&) {
    {
        std::lock_guard lock(stateMutex_);
        stateCode_ = -1;
        stateDesc_ = error.description;
    }
    deliverFailure(false);
}

// The flag falls before the callback for a bad answer (true) and after it for onError (false).
// Without an error callback the state text is shown as a toast.
void HVRequest::deliverFailure(bool clearFlagFirst) {
    Dispatch::async_main([self = shared_from_this(), clearFlagFirst] {
        if (clearFlagFirst) self->setRequesting(false);
        auto delegate = self->delegate();
        if (delegate && delegate->onRequestError) {
            delegate->onRequestError(*self);
        } else {
            ToastPresenter::current()->makeToast(self->stateDesc(), ToastPresenter::kDefaultDuration,
                                                 ToastPresenter::kPositionCenter);
        }
        if (!clearFlagFirst) self->setRequesting(false);
    });
}

// An empty result means the failure is already on its way to the delegate, so the caller must
// simply return.
std::optional<std::string> HVRequest::sessionIdOrFail() {
    auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) onError(Error{kErrorDomainSocket, 0, kNullSessionId});
    return sessionId;
}

void HVRequest::send(std::shared_ptr<ProtocolBase> message,
                     std::function<void(const std::shared_ptr<ProtocolBase>& packet)> onAnswer) {
    auto self = shared_from_this();
    RequestSending::send(std::move(message), std::move(onAnswer), [self](const Error& error) { self->onError(error); }, self);
}

bool HVRequest::isAnswerOrFail(const std::shared_ptr<ProtocolBase>& packet, uint32_t command) {
    if (RequestSending::isAnswerWithBody(packet, command)) return true;
    setStateCode(-1);
    // Clears any text left from before, so that onRequestError puts in kUnknownError.
    setStateDesc(std::nullopt);
    onRequestError();
    return false;
}

// Code 0 ignores the text and leaves the stored one as it was; any other code stores it and
// reports the failure.
bool HVRequest::acceptState(uint32_t code, std::optional<std::string> text) {
    setStateCode(static_cast<int32_t>(code));
    if (code == 0) return true;
    setStateDesc(std::move(text));
    onRequestError();
    return false;
}

// The expected command is read from the answer's own header before parsing, so the caller must
// pass a fresh object of the matching protocol class. On false the failure has already been
// reported.
bool HVRequest::acceptAnswer(const std::shared_ptr<ProtocolBase>& packet, ProtocolSessionBase& answer) {
    if (!isAnswerOrFail(packet, answer.packageHeader().ptclModelType)) return false;
    answer.parseBody(packet->body());
    return acceptState(answer.stateCode(), answer.stateDesc());
}

bool HVRequest::acceptAnswer(const std::shared_ptr<ProtocolBase>& packet, ProtocolBaseEx& answer) {
    if (!isAnswerOrFail(packet, answer.packageHeader().ptclModelType)) return false;
    answer.parseBody(packet->body());
    return acceptState(answer.stateCode(), answer.stateDesc());
}

}  // namespace quenta
