/*
 * Queries the SMS states of one message and reports through the notification center instead of a
 * delegate. Success and failure share one notification name, so observers tell them apart by the
 * Outcome entries. No hop to the main loop is made here.
 */
#include "Core/Business/Request/HVQuerySmsSendStatusRequest.h"

#include "Core/Business/RequestSending.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolQuerySmsSendStatus.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"

namespace quenta {

void HVQuerySmsSendStatusRequest::querySmsSendStatus(int64_t messageServerId) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    // Without a session nothing is sent, but the no-answer Outcome is still posted.
    if (!sessionId) return queryOnError();
    auto message = std::make_shared<ProtocolQuerySmsSendStatus>();
    message->setSessionId(sessionId);
    message->userMessageId = messageServerId;
    message->pack();
    auto self = shared_from_this();
    RequestSending::send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) { self->querySmsSendStatusCallback(packet); }, [self](const Error&) { self->queryOnError(); }, self);
}

void HVQuerySmsSendStatusRequest::querySmsSendStatusCallback(const std::shared_ptr<ProtocolBase>& packet) {
    // A missing packet or one of another type ends here without any post; one of the right type
    // that fails the next test posts the failure.
    if (!packet || packet->getProtocolType() != static_cast<int32_t>(ProtocolQuerySmsSendStatus::kCode)) return;
    if (!RequestSending::isAnswerWithBody(packet, ProtocolQuerySmsSendStatus::kCode)) return queryOnError();
    ProtocolQuerySmsSendStatus answer;
    answer.parseBody(packet->body());
    Dictionary info = Outcome::of(answer).dictionary();
    // queryOnError adds no such entry, so an observer must cope with its absence.
    info["statusList"] = answer.smsSendStatusList;
    HVNotificationCenter::postNotificationName(kSmsStatusQuery, shared_from_this(), std::move(info));
}

void HVQuerySmsSendStatusRequest::queryOnError() {
    HVNotificationCenter::postNotificationName(
        kSmsStatusQuery, shared_from_this(),
        Outcome{kNoAnswerCode, kNoAnswerText}.dictionary());
}

}  // namespace quenta
