/*
 * Sends the shared group object's settings and stores that same object after acceptance. Sending
 * is separate from startAsyn() so that subclasses can call sendUpdate() themselves.
 */
#include "Core/Business/Request/UpdateConverGroupRequest.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Protocol/ProtocolConversationGroupUpdate.h"

namespace quenta {

UpdateConverGroupRequest::UpdateConverGroupRequest(std::shared_ptr<HVModelMessageGroup> messageGroup,
                                                   const std::shared_ptr<HVRequestDelegate>& delegate)
    : messageGroup_(std::move(messageGroup)) {
    setDelegate(delegate);
}

void UpdateConverGroupRequest::startAsyn() { sendUpdate(); }

void UpdateConverGroupRequest::sendUpdate() {
    const auto sessionId = sessionIdOrFailOffline();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolConversationGroupUpdate>();
    message->setSessionID(sessionId);
    // The message shares the group rather than copying it, and must have it before pack().
    message->converGroup = messageGroup_;
    message->pack();
    send(std::move(message), [self = std::static_pointer_cast<UpdateConverGroupRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolConversationGroupUpdate answer;
        if (!self->acceptAnswer(packet, answer)) return;
        // Cleared before the record is stored, and only after acceptance; a refused or failed
        // update leaves the image data on the group.
        self->messageGroup_->updateConverGroupImgData.reset();
        self->deliverStored(HVMessageGroupBuzManager().updateMessageGroup(self->messageGroup_));
    });
}

}  // namespace quenta
