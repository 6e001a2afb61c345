#include "Core/Business/HVSystemMessageRequest.h"

#include <nlohmann/json.hpp>

#include "Core/Business/HVSysMessageDataManager.h"
#include "Core/Business/RequestSending.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolQueryNewSysMessages.h"
#include "Core/Protocol/ProtocolQueryPreSysMessages.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

void HVSystemMessageRequest::QueryNewSysMessages(Number sysMessageId, Number count) {
    query<ProtocolQueryNewSysMessages>(sysMessageId, count);
}

void HVSystemMessageRequest::QueryPreSysMessages(Number sysMessageId, Number count) {
    query<ProtocolQueryPreSysMessages>(sysMessageId, count);
}

template <class Query>
void HVSystemMessageRequest::query(Number sysMessageId, Number count) {
    auto message = std::make_shared<Query>();
    message->setSessionId(SessionManager::getInstance()->currentSessionId());
    message->setSysMessageId(sysMessageId);
    message->setCount(count);
    message->pack();
    // An answer that is not one (no body, another command) has no text of its own.
    const RequestSending::Failure failure = [this](const Error& error) {
        onOrgRequestError(error.domain == RequestSending::kNotAnAnswerDomain ? std::nullopt
                                                                              : std::optional(error.description));
    };
    auto onAnswer = RequestSending::expecting(
        *message, [this](const std::shared_ptr<ProtocolBase>& packet) { onOrgRequestCallback(packet); }, failure);
    RequestSending::send(std::move(message), std::move(onAnswer), failure, shared_from_this());
}

void HVSystemMessageRequest::onOrgRequestCallback(const std::shared_ptr<ProtocolBase>& packet) {
    std::unique_ptr<ProtocolSysMessagesQuery> reply;
    if (packet->getProtocolType() == static_cast<int32_t>(ProtocolQueryNewSysMessages::kCode)) {
        reply = RequestSending::read<ProtocolQueryNewSysMessages>(packet);
    } else {
        reply = RequestSending::read<ProtocolQueryPreSysMessages>(packet);
    }
    stateCode_ = static_cast<int32_t>(reply->stateCode());
    if (reply->stateCode() != 0) {
        onOrgRequestError(reply->stateDesc());
        return;
    }
    const auto messages = reply->sysMessageList().value_or(HVSysMessageDataManager::Messages());
    if (packet->getProtocolType() == static_cast<int32_t>(ProtocolQueryNewSysMessages::kCode)) {
        receviedUnreadSysMsgCount_ = static_cast<int32_t>(messages.size());
    } else {
        receviedUnreadSysMsgCount_ = 0;
        for (const auto& message : messages) {
            if (message) message->mark = HVSysMessageDataManager::kMarkRead;
        }
    }
    HVSysMessageDataManager().insertSysMessages(messages);
    Dispatch::async_main([self = shared_from_this(), result = reply->getResultDict()] {
        const auto delegate = self->delegate();
        if (delegate && delegate->onResponse) delegate->onResponse(*self, result);
    });
}

void HVSystemMessageRequest::onOrgRequestError(const std::optional<std::string>& text) {
    Dispatch::async_main([self = shared_from_this(), text] {
        const auto delegate = self->delegate();
        if (delegate && delegate->onError) delegate->onError(*self, text);
    });
}

}  // namespace quenta
