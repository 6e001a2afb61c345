/*
 * Sends a changed group member to the service and writes the same member object to the local store
 * after acceptance. The outcome then comes from deliverStored(), so success needs both the
 * service's consent and a successful local write.
 */
#include "Core/Business/Request/HVModifyConverGroupMemberRequest.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolConversationModifyQunMember.h"

namespace quenta {

HVModifyConverGroupMemberRequest::HVModifyConverGroupMemberRequest(
    std::shared_ptr<HVModelMessageGroupMember> messageGroupMember, const std::shared_ptr<HVRequestDelegate>& delegate)
    : messageGroupMember_(std::move(messageGroupMember)) {
    setDelegate(delegate);
}

// The member must not be null: it is dereferenced here without a check.
void HVModifyConverGroupMemberRequest::startAsyn() {
    const auto sessionId = sessionIdOrFailOffline();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolConversationModifyQunMember>();
    message->setSessionID(sessionId);
    // A member without a group id is sent with group 0.
    message->converGroupID = messageGroupMember_->groupID().value_or(0);
    message->converGroupMember = messageGroupMember_;
    message->pack();
    // The request is captured because the callback stores its member; the object is shared, so
    // changes made to it before the answer arrives are stored as well.
    send(std::move(message), [self = std::static_pointer_cast<HVModifyConverGroupMemberRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolConversationModifyQunMember answer;
        if (!self->acceptAnswer(packet, answer)) return;
        self->deliverStored(HVMessageGroupBuzManager().updateMember(self->messageGroupMember_));
    });
}

}  // namespace quenta
