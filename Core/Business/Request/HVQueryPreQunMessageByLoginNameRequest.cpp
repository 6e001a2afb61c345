/*
 * Fetches one page of a member's messages and hands it to a callback on the main loop. The page's
 * parameters are fixed at construction, so an instance asks for the same page each time and going
 * further back takes a new request with another message id. Every failure, from the session check
 * to the service's refusal, ends in fail().
 */
#include "Core/Business/Request/HVQueryPreQunMessageByLoginNameRequest.h"

#include "Core/Business/Request/HVRequest.h"
#include "Core/Business/RequestSending.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolQueryPreQunMessageByLoginName.h"

namespace quenta {

HVQueryPreQunMessageByLoginNameRequest::HVQueryPreQunMessageByLoginNameRequest(
    std::string dialogID, std::string loginName, uint32_t messageType, uint64_t userMessageId, uint32_t count,
    const std::shared_ptr<HVQueryPreQunMessageByLoginNameDelegate>& delegate)
    : dialogID_(std::move(dialogID)),
      loginName_(std::move(loginName)),
      messageType_(messageType),
      userMessageId_(userMessageId),
      count_(count),
      delegate_(delegate) {}

void HVQueryPreQunMessageByLoginNameRequest::queryMessage() {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return fail(kNoSessionText);
    auto message = std::make_shared<ProtocolQueryPreQunMessageByLoginName>();
    message->setSessionID(sessionId);
    // The message takes signed values, so type and count must not exceed 2147483647; a count of
    // 4294967295 would be sent as -1.
    message->type = static_cast<int32_t>(messageType_);
    message->dialogID = dialogID_;
    message->loginName = loginName_;
    // Ids up to 2^63 - 1 pass unchanged; a larger one turns negative.
    message->userMessageId = static_cast<int64_t>(userMessageId_);
    message->count = static_cast<int32_t>(count_);
    message->pack();
    auto self = shared_from_this();
    RequestSending::send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) {
            if (!RequestSending::isAnswerWithBody(packet, ProtocolQueryPreQunMessageByLoginName::kCode)) {
                return self->fail(HVRequest::kUnknownError);
            }
            ProtocolQueryPreQunMessageByLoginName answer;
            answer.parseBody(packet->body());
            // value_or looks only at presence: a refusal without a text is told as kUnknownError,
            // while an empty text goes through unchanged.
            if (answer.stateCode() != 0) return self->fail(answer.stateDesc().value_or(HVRequest::kUnknownError));
            RequestSending::tellOnMain(
                self->delegate_, [messages = answer.userMsgList.value_or(std::vector<std::shared_ptr<HVModelMessage>>())](
                                     HVQueryPreQunMessageByLoginNameDelegate& delegate) {
                    if (delegate.onQueryQunPreQunMessageByLoginNameResponse) {
                        delegate.onQueryQunPreQunMessageByLoginNameResponse(messages);
                    }
                });
        }, [self](const Error& error) { self->fail(error.description); }, self);
}

// The text is captured by value because the caller's string may be a temporary, as it is when
// kNoSessionText is passed, and the closure must not depend on it.
void HVQueryPreQunMessageByLoginNameRequest::fail(const std::string& text) {
    RequestSending::tellOnMain(delegate_, [text](HVQueryPreQunMessageByLoginNameDelegate& delegate) {
        if (delegate.onQueryQunPreQunMessageByLoginNameError) delegate.onQueryQunPreQunMessageByLoginNameError(text);
    });
}

}  // namespace quenta
