/*
 * Asks the service to add members to a group, then stores the members listed in the answer before
 * reporting success. startAsyn packs and sends the message, and onAnswer reads the reply into a
 * fresh one.
 */
#include "Core/Business/Request/HVAddQunMembersRequest.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Protocol/ProtocolConversationGroupAddMember.h"

namespace quenta {

HVAddQunMembersRequest::HVAddQunMembersRequest(std::vector<std::shared_ptr<HVModelMessageGroupMember>> qunMembers,
                                               int64_t qunId, const std::shared_ptr<HVRequestDelegate>& delegate)
    : qunMembers_(std::move(qunMembers)), qunId_(qunId) {
    setDelegate(delegate);
}

void HVAddQunMembersRequest::startAsyn() {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolConversationGroupAddMember>();
    message->setSessionID(sessionId);
    message->converGroupID = qunId_;
    message->qunMembers = qunMembers_;
    message->pack();
    // The callback holds a shared pointer, which keeps the request alive until the answer; the
    // request must therefore already be owned by a shared_ptr when startAsyn runs.
    send(std::move(message), [self = std::static_pointer_cast<HVAddQunMembersRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) { self->onAnswer(packet); });
}

void HVAddQunMembersRequest::onAnswer(const std::shared_ptr<ProtocolBase>& packet) {
    ProtocolConversationGroupAddMember answer;
    if (!acceptAnswer(packet, answer)) return;
    const auto members = answer.resNewGroupMemberList.value_or(HVMessageGroupBuzManager::Members());
    // An answer without a list is stored as an empty one. If the write fails the request ends in
    // an error, though nothing here withdraws the addition at the service.
    if (!HVMessageGroupBuzManager().addMembers(members, qunId_)) {
        return onError(Error{kErrorDomainSocket, 0, kDatabaseUpdateFailed});
    }
    onRequestResponse();
}

}  // namespace quenta
