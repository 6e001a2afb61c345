/*
 * Looks members up and merges those found into the stored group before reporting success. Sending
 * goes through HVRequest::send, so a transport failure takes the base's onError path, while
 * onAnswer judges the packet itself and reports a bad one through the onRequestError override.
 */
#include "Core/Business/Request/HVQueryQunMemberRequest.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/RequestSending.h"
#include "Core/Protocol/ProtocalQueryQunMembers.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

HVQueryQunMemberRequest::HVQueryQunMemberRequest(std::vector<std::string> mobiles, int64_t qunId,
                                                 const std::shared_ptr<HVRequestDelegate>& delegate)
    : mobiles_(std::move(mobiles)), qunId_(qunId) {
    setDelegate(delegate);
}

void HVQueryQunMemberRequest::startAsyn() {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocalQueryQunMembers>();
    message->setSessionID(sessionId);
    message->qunId = qunId_;
    message->mobiles = mobiles_;
    message->pack();
    send(std::move(message), [self = std::static_pointer_cast<HVQueryQunMemberRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) { self->onAnswer(packet); });
}

void HVQueryQunMemberRequest::onAnswer(const std::shared_ptr<ProtocolBase>& packet) {
    if (!RequestSending::isAnswerWithBody(packet, ProtocalQueryQunMembers::kCode)) {
        // The code and text are set before the error is raised, because the delegate is given only
        // the request and reads them from it.
        setStateCode(-1);
        setStateDesc(kUnknownError);
        return onRequestError();
    }
    // The members carry the group they were asked for.
    ProtocalQueryQunMembers answer;
    answer.qunId = qunId_;
    answer.parseBody(packet->body());
    if (answer.stateCode() != 0) {
        setStateCode(static_cast<int32_t>(answer.stateCode()));
        setStateDesc(answer.stateDesc().value_or(kUnknownError));
        return onRequestError();
    }
    // An answer without a member list adds an empty list and still counts as a success.
    HVMessageGroupBuzManager().addMembers(answer.qunMembers.value_or(HVMessageGroupBuzManager::Members()), qunId_);
    onRequestResponse();
}

// Unlike the base version, this one puts in no default text, so callers set one first. It also
// lowers the requesting flag after the delegate call instead of before it, so the request still
// counts as running during the callback.
void HVQueryQunMemberRequest::onRequestError() {
    Dispatch::async_main([self = std::static_pointer_cast<HVQueryQunMemberRequest>(shared_from_this())] {
        auto delegate = self->delegate();
        if (delegate && delegate->onRequestError) delegate->onRequestError(*self);
        self->setRequesting(false);
    });
}

}  // namespace quenta
