#pragma once

#include <cstdint>
#include <string>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// Comments on an item (a post or another message, by source id and category) on the service:
// creating one and paging them. Reports only by notification (object none) with the answer's
// Outcome and the operation's keys; a request that fails on its way reports
// Outcome::networkFailure(). Nothing is stored locally.
class HVCommentRequest {
public:
    static constexpr const char* kCreate = "HVNOTIFY_COMMENT_CREATE";
    static constexpr const char* kQueryPre = "HVNOTIFY_COMMENT_QUERY_PRE";
    static constexpr const char* kQueryNew = "HVNOTIFY_COMMENT_QUERY_NEW";
    // Every answer names the source it is about (int64_t values).
    static constexpr const char* kSourceIdKey = "sourceId";
    static constexpr const char* kCategoryKey = "categoryID";

    static HVCommentRequest& getInstance();

    // "comment" (HVModelComment).
    void createComment(int64_t sourceId, int64_t categoryID, const std::string& content);
    // "arrResult" (HVModelComment list). Both ask the service the same question (the older page
    // from the comment, every comment when none is given) and differ only in the notification.
    void queryPreComment(Number commentId, Number count, int64_t sourceId, int64_t categoryID);
    void queryNewComment(Number commentId, Number count, int64_t sourceId, int64_t categoryID);

private:
    HVCommentRequest() = default;
    void queryComments(const char* name, Number commentId, Number count, int64_t sourceId, int64_t categoryID);
};

}  // namespace quenta
