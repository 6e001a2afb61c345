/*
 * Settles the paying account at construction, sends the group's creation, and records the id the
 * service assigned. The constructor must finish the account choice because startAsyn() copies the
 * stored fields into the message unchanged. The answer then passes through onAnswer(), which
 * publishes the id, stores the group and reports success, in that order.
 */
#include "Core/Business/Request/HVCreateQunRequest.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/Protocol/ProtocolConversationGroupCreate.h"

namespace quenta {

// The unnamed uint32_t, the caller's account type, is ignored: the type is derived from whether an
// account name remains after the directory lookup.
HVCreateQunRequest::HVCreateQunRequest(std::vector<std::shared_ptr<HVModelMessageGroupMember>> members,
                                       std::string groupName, int32_t vipFlag, int32_t vipCapacity, uint32_t,
                                       std::string payAccount, int32_t mode, std::string sign,
                                       const std::shared_ptr<HVRequestDelegate>& delegate)
    : members_(std::move(members)),
      groupName_(std::move(groupName)),
      vipFlag_(vipFlag),
      vipCapacity_(vipCapacity),
      payAccount_(std::move(payAccount)),
      mode_(mode),
      sign_(std::move(sign)) {
    if (const auto directory = HVServiceInit::getInstance()->provided<DirectoryServices>()) {
        // A home branch replaces whatever account the caller passed: with organisation id 42 the
        // account becomes "Org-42".
        if (const auto orgId = directory->homeBranchOrgId()) payAccount_ = "Org-" + std::to_string(*orgId);
    }
    // An organisation pays only through a named account; without one the user's own account does.
    accountType_ = payAccount_.empty() ? kOwnAccount : kOrganisationAccount;
    setDelegate(delegate);
}

std::optional<int64_t> HVCreateQunRequest::createdQunId() const {
    std::lock_guard lock(createdMutex_);
    return createdQunId_;
}

void HVCreateQunRequest::startAsyn() {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolConversationGroupCreate>();
    message->setSessionID(sessionId);
    message->name = groupName_;
    message->qunMembers = members_;
    message->vipFlag = vipFlag_;
    message->vipCapacity = vipCapacity_;
    message->accountType = static_cast<int32_t>(accountType_);
    message->payAccount = payAccount_;
    message->mode = mode_;
    message->sign = sign_;
    // A message that could not be packed ends the request here with its own error, before anything
    // is sent.
    if (auto error = message->packFailure()) return onError(*error);
    send(std::move(message), [self = std::static_pointer_cast<HVCreateQunRequest>(shared_from_this())](
                                 const std::shared_ptr<ProtocolBase>& packet) { self->onAnswer(packet); });
}

void HVCreateQunRequest::onAnswer(const std::shared_ptr<ProtocolBase>& packet) {
    ProtocolConversationGroupCreate answer;
    if (!acceptAnswer(packet, answer)) return;
    const auto& group = answer.converGroup;
    // Without an id the group could be neither stored nor returned by createdQunId(), so an
    // accepted answer still counts as a failure.
    if (!group || !group->msgGroupID) {
        // Code and text are reset first, so that the failure does not carry over the state of the
        // accepted answer.
        setStateCode(-1);
        setStateDesc(std::nullopt);
        return onRequestError();
    }
    {
        // The id is set before the success is reported, so a delegate can read it at once. The
        // block releases the mutex before the calls below; createdQunId() takes the same
        // non-recursive mutex and would deadlock if called while it was held.
        std::lock_guard lock(createdMutex_);
        createdQunId_ = group->msgGroupID;
    }
    // The service has made the group: a copy this store could not keep comes with the next group
    // synchronisation, and the user is not led to create (and perhaps pay for) it a second time.
    if (!HVMessageGroupBuzManager().addMessageGroupWithGroup(group)) {
        // This synchronisation is given no delegate, so its outcome does not alter the success
        // reported below.
        std::make_shared<HVSyncConversationGroupReq>()->startAsyn();
    }
    onRequestResponse();
}

}  // namespace quenta
