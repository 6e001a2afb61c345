/*
 * Queries a group's members outside the HVRequest machinery, so it keeps no state code and no
 * requesting flag. queryNoClient checks the session, then packs and sends the message; the answer
 * closure tests the packet before decoding it and looks at the state code before using the list.
 * Results and errors alike leave through RequestSending::tellOnMain.
 */
#include "Core/Business/Request/HVQueryNoClientMembersRequest.h"

#include "Core/Business/Request/HVRequest.h"
#include "Core/Business/RequestSending.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolQueryNoCLientMembers.h"

namespace quenta {

HVQueryNoClientMembersRequest::HVQueryNoClientMembersRequest(
    int64_t qunId, const std::shared_ptr<HVQueryNoClientMembersDelegate>& delegate)
    : qunId_(qunId), delegate_(delegate) {}

void HVQueryNoClientMembersRequest::queryNoClient() {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return onQueryNoClientMembersError(kNoSessionText);
    auto message = std::make_shared<ProtocolQueryNoCLientMembers>();
    message->setSessionID(sessionId);
    message->qunId = qunId_;
    message->pack();
    // The object must already be owned by a shared_ptr, or shared_from_this throws
    // std::bad_weak_ptr. The closures then hold the request until the answer or the error has been
    // handled.
    auto self = shared_from_this();
    RequestSending::send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) {
            if (!RequestSending::isAnswerWithBody(packet, ProtocolQueryNoCLientMembers::kCode)) {
                return self->onQueryNoClientMembersError(HVRequest::kUnknownError);
            }
            ProtocolQueryNoCLientMembers answer;
            // This answer object is fresh and knows nothing of the query, so the group id is set
            // again before the body is parsed.
            answer.qunId = self->qunId_;
            answer.parseBody(packet->body());
            if (answer.stateCode() != 0) {
                return self->onQueryNoClientMembersError(answer.stateDesc().value_or(HVRequest::kUnknownError));
            }
            // A success without a member list is told as an empty vector, so the delegate cannot
            // tell the two apart. The list goes into the closure because answer ends with this
            // block.
            RequestSending::tellOnMain(self->delegate_, [members = answer.qunMembers.value_or(
                                                             std::vector<std::shared_ptr<HVModelMessageGroupMember>>())](
                                                            HVQueryNoClientMembersDelegate& delegate) {
                if (delegate.onQueryNoClientMembersResponse) delegate.onQueryNoClientMembersResponse(members);
            });
        }, [self](const Error& error) { self->onQueryNoClientMembersError(error.description); }, self);
}

void HVQueryNoClientMembersRequest::onQueryNoClientMembersError(const std::string& text) {
    RequestSending::tellOnMain(delegate_, [text](HVQueryNoClientMembersDelegate& delegate) {
        if (delegate.onQueryNoClientMembersError) delegate.onQueryNoClientMembersError(text);
    });
}

}  // namespace quenta
