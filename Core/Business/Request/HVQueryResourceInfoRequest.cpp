/*
 * Looks up one resource by the id given at construction. queryResourceInfo can fail before
 * anything is sent, on the session or on packing; after that the answer goes to
 * queryResourceInfoCallback and a transport error straight to onQueryResourceInfoError. Both
 * outcomes are posted to the main loop.
 */
#include "Core/Business/Request/HVQueryResourceInfoRequest.h"

#include "Core/Business/Request/HVRequest.h"
#include "Core/Business/RequestSending.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/QueryResourceInfo.h"

namespace quenta {

void HVQueryResourceInfoRequest::queryResourceInfo() {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return onQueryResourceInfoError(HVRequest::kNullSessionId);
    auto message = std::make_shared<QueryResourceInfo>();
    message->setSessionID(sessionId);
    message->setResID(resourceId_);
    // This stands where the other requests call pack(): if it returns an error, nothing is sent
    // and the error's description goes to the delegate.
    if (auto error = message->packFailure()) return onQueryResourceInfoError(error->description);
    auto self = shared_from_this();
    RequestSending::send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) { self->queryResourceInfoCallback(packet); }, [self](const Error& error) { self->onQueryResourceInfoError(error.description); }, self);
}

void HVQueryResourceInfoRequest::queryResourceInfoCallback(const std::shared_ptr<ProtocolBase>& packet) {
    if (!RequestSending::isAnswerWithBody(packet, QueryResourceInfo::kCode)) {
        return onQueryResourceInfoError(HVRequest::kUnknownError);
    }
    QueryResourceInfo answer;
    answer.parseBody(packet->body());
    if (answer.stateCode() != 0) return onQueryResourceInfoError(answer.stateDesc().value_or(HVRequest::kUnknownError));
    // The pointer is passed on without a null test, so a callback should check it before reading
    // the information.
    RequestSending::tellOnMain(delegate_, [info = answer.resInfo()](HVQueryResourceInfoDelegate& delegate) {
        if (delegate.onQueryResourceInfoResponse) delegate.onQueryResourceInfoResponse(info);
    });
}

void HVQueryResourceInfoRequest::onQueryResourceInfoError(const std::string& text) {
    RequestSending::tellOnMain(delegate_, [text](HVQueryResourceInfoDelegate& delegate) {
        if (delegate.onQueryResourceInfoError) delegate.onQueryResourceInfoError(text);
    });
}

}  // namespace quenta
