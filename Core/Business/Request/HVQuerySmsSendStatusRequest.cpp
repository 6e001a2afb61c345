#include "Core/Business/Request/HVQuerySmsSendStatusRequest.h"

#include "Core/Business/Request/RequestSending.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolQuerySmsSendStatus.h"
#include "Core/Utils/HVNotificationCenter.h"

namespace quenta {

void HVQuerySmsSendStatusRequest::querySmsSendStatus(int64_t messageServerId) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return queryOnError();
    auto message = std::make_shared<ProtocolQuerySmsSendStatus>();
    message->setSessionId(sessionId);
    message->userMessageId = messageServerId;
    message->pack();
    auto self = shared_from_this();
    RequestSending::send(
        std::move(message), self,
        [self](const std::shared_ptr<ProtocolBase>& packet) { self->querySmsSendStatusCallback(packet); },
        [self](const Error&) { self->queryOnError(); });
}

void HVQuerySmsSendStatusRequest::querySmsSendStatusCallback(const std::shared_ptr<ProtocolBase>& packet) {
    if (!packet || packet->getProtocolType() != static_cast<int32_t>(ProtocolQuerySmsSendStatus::kCode)) return;
    if (!RequestSending::isAnswerWithBody(packet, ProtocolQuerySmsSendStatus::kCode)) return queryOnError();
    ProtocolQuerySmsSendStatus answer;
    answer.parseBody(packet->body());
    HVNotificationCenter::postNotificationName(kSmsStatusQuery, shared_from_this(),
                                               Dictionary{{"stateCode", static_cast<int64_t>(answer.stateCode())},
                                                          {"stateDesc", answer.stateDesc()},
                                                          {"statusList", answer.smsSendStatusList}});
}

void HVQuerySmsSendStatusRequest::queryOnError() {
    HVNotificationCenter::postNotificationName(
        kSmsStatusQuery, shared_from_this(),
        Dictionary{{"stateCode", int64_t{-1}}, {"stateDesc", std::string(kNoAnswerText)}});
}

}  // namespace quenta
