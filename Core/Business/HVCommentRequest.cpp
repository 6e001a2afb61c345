/*
 * Builds comment requests, sends them and posts each answer as a notification that carries the
 * keys of the source asked about. Every operation prepares a failure report and an answer handler
 * from the same source dictionary before it sends, so success and failure can be matched to a
 * screen in the same way. The two paging calls share queryComments() and differ in the name they
 * post under.
 */
#include "Core/Business/HVCommentRequest.h"

#include "Core/Business/RequestSending.h"
#include "Core/Utils/Outcome.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolCreateComment.h"
#include "Core/Protocol/ProtocolQueryPreComment.h"

namespace quenta {

namespace {
// The source an answer is about, so a screen can tell its own answers from another's.
Dictionary sourceOf(int64_t sourceId, int64_t categoryID) {
    return {{HVCommentRequest::kSourceIdKey, sourceId}, {HVCommentRequest::kCategoryKey, categoryID}};
}
}  // namespace

HVCommentRequest& HVCommentRequest::getInstance() {
    static HVCommentRequest instance;
    return instance;
}

void HVCommentRequest::createComment(int64_t sourceId, int64_t categoryID, const std::string& content) {
    auto message = std::make_shared<ProtocolCreateComment>();
    message->setSessionId(SessionManager::getInstance()->currentSessionId());
    message->sourceId = sourceId;
    message->sourceCategory = categoryID;
    message->content = content;
    message->pack();
    const Dictionary source = sourceOf(sourceId, categoryID);
    const RequestSending::Failure failure = RequestSending::reportingAs(kCreate, source);
    // The handler runs after this method has returned, so it keeps its own copy of the source
    // keys.
    const RequestSending::Answer onAnswer = [source](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolCreateComment>(packet);
        Dictionary info = source;
        Outcome::of(*reply).writeTo(info);
        // The key is left out when the reply carries no comment, so a receiver has to check for
        // it.
        if (reply->comment) info["comment"] = reply->comment;
        RequestSending::post(kCreate, std::move(info));
    };
    // Both calls get the same failure report, so whichever of them uses it, the notification has
    // the same name and source keys.
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVCommentRequest::queryPreComment(Number commentId, Number count, int64_t sourceId, int64_t categoryID) {
    queryComments(kQueryPre, commentId, count, sourceId, categoryID);
}

void HVCommentRequest::queryNewComment(Number commentId, Number count, int64_t sourceId, int64_t categoryID) {
    queryComments(kQueryNew, commentId, count, sourceId, categoryID);
}

// Sets the fields before pack(); a new field belongs above that call too. The name selects the
// notification and is not put in the message.
void HVCommentRequest::queryComments(const char* name, Number commentId, Number count, int64_t sourceId,
                                     int64_t categoryID) {
    auto message = std::make_shared<ProtocolQueryPreComment>();
    message->setSessionId(SessionManager::getInstance()->currentSessionId());
    message->commentId = commentId;
    message->count = count;
    message->sourceId = sourceId;
    message->sourceCategory = categoryID;
    message->pack();
    const Dictionary source = sourceOf(sourceId, categoryID);
    const RequestSending::Failure failure = RequestSending::reportingAs(name, source);
    // The name is captured as a bare pointer, so it must outlive the request. The callers pass
    // static constants; the characters of a temporary string would be gone when the answer
    // arrives.
    const RequestSending::Answer onAnswer = [name, source](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolQueryPreComment>(packet);
        Dictionary info = source;
        Outcome::of(*reply).writeTo(info);
        RequestSending::putSet(info, "arrResult", reply->arrResult);
        RequestSending::post(name, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

}  // namespace quenta
