#include "Core/Business/HVCommentRequest.h"

#include "Core/Business/RequestSending.h"
#include "Core/Utils/Outcome.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolCreateComment.h"
#include "Core/Protocol/ProtocolQueryPreComment.h"

namespace quenta {

namespace {
using RequestSending::expecting;
using RequestSending::Failure;
using RequestSending::post;
using RequestSending::putSet;
using RequestSending::read;
using RequestSending::reportingAs;
using RequestSending::send;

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
    const Failure failure = reportingAs(kCreate, source);
    send(message, expecting(*message, [source](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = read<ProtocolCreateComment>(packet);
        Dictionary info = source;
        Outcome::of(*reply).writeTo(info);
        if (reply->comment) info["comment"] = reply->comment;
        post(kCreate, std::move(info));
    }, failure), failure);
}

void HVCommentRequest::queryPreComment(Number commentId, Number count, int64_t sourceId, int64_t categoryID) {
    queryComments(kQueryPre, commentId, count, sourceId, categoryID);
}

void HVCommentRequest::queryNewComment(Number commentId, Number count, int64_t sourceId, int64_t categoryID) {
    queryComments(kQueryNew, commentId, count, sourceId, categoryID);
}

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
    const Failure failure = reportingAs(name, source);
    send(message, expecting(*message, [name, source](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = read<ProtocolQueryPreComment>(packet);
        Dictionary info = source;
        Outcome::of(*reply).writeTo(info);
        putSet(info, "arrResult", reply->arrResult);
        post(name, std::move(info));
    }, failure), failure);
}

}  // namespace quenta
