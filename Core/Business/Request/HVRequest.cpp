#include "Core/Business/Request/HVRequest.h"

#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Session/SessionMaintainer.h"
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
        self->setRequesting(false);
        auto delegate = self->delegate();
        if (delegate && delegate->onRequestResponse) delegate->onRequestResponse(*self);
    });
}

void HVRequest::onRequestError() {
    {
        std::lock_guard lock(stateMutex_);
        if (!stateDesc_) stateDesc_ = std::string(kUnknownError);
    }
    deliverFailure(true);
}

void HVRequest::onError(const Error& error, const std::any&) {
    {
        std::lock_guard lock(stateMutex_);
        stateCode_ = -1;
        stateDesc_ = error.description;
    }
    deliverFailure(false);
}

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

std::optional<std::string> HVRequest::sessionIdOrFail() {
    auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) onError(Error{kErrorDomainSocket, 0, kNullSessionId});
    return sessionId;
}

void HVRequest::send(std::shared_ptr<ProtocolBase> message,
                     std::function<void(const std::shared_ptr<ProtocolBase>& packet)> onAnswer) {
    auto self = shared_from_this();
    auto record = std::make_shared<MessageManagerDelegate>(
        self, [self](const Error& error, const std::any& context) { self->onError(error, context); },
        [onAnswer = std::move(onAnswer)](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            onAnswer(packet);
        },
        std::any());
    SessionMaintainer::getInstance()->messageManager()->sendMessage(std::move(message), std::move(record));
}

bool HVRequest::acceptAnswer(const std::shared_ptr<ProtocolBase>& packet, ProtocolSessionBase& answer) {
    if (!packet || packet->getProtocolType() != static_cast<int32_t>(answer.packageHeader().ptclModelType) ||
        !packet->body() || !packet->body()->is_object()) {
        setStateCode(-1);
        setStateDesc(std::nullopt);
        onRequestError();
        return false;
    }
    answer.parseBody(packet->body());
    setStateCode(static_cast<int32_t>(answer.stateCode()));
    if (answer.stateCode() == 0) return true;
    setStateDesc(answer.stateDesc());
    onRequestError();
    return false;
}

}  // namespace quenta
