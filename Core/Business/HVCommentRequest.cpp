#include "Core/Business/HVCommentRequest.h"

#include "Core/Business/RequestSending.h"
#include "Core/Utils/Outcome.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolCreateComment.h"
#include "Core/Protocol/ProtocolQueryPreComment.h"

namespace quenta {

namespace {
using namespace RequestSending;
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
    send(message, expecting(*message, [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = read<ProtocolCreateComment>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        if (reply->comment) info["comment"] = reply->comment;
        post(kCreate, std::move(info));
    }, reportingAs(kCreate)), reportingAs(kCreate));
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
    send(message, expecting(*message, [name](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = read<ProtocolQueryPreComment>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        putSet(info, "arrResult", reply->arrResult);
        post(name, std::move(info));
    }, reportingAs(name)), reportingAs(name));
}

}  // namespace quenta
