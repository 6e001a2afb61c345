#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Model/RecordTypes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class HVModelMessage;

// The microblog of the open group: its posts (group messages of type 3) paged from the service, and
// publishing a post with its attachment. Reports only by notification (object none); nothing is
// stored. Operations may be called from any thread.
class HVWeiboRequest {
public:
    static constexpr const char* kQueryPre = "HVNOTIFY_WEIBO_QUERY_PRE";
    static constexpr const char* kQueryNew = "HVNOTIFY_WEIBO_QUERY_NEW";
    static constexpr const char* kCreate = "HVNOTIFY_WEIBO_CREATE";
    static constexpr int32_t kPostType = 3;
    // The content type of a post whose attachment is a picture of the local picture cache.
    static constexpr int64_t kPictureContent = 1;
    // Every answer of a query names the dialog it asked about (absent when no group was open).
    static constexpr const char* kDialogIdKey = "dialogId";

    static HVWeiboRequest& getInstance();

    // The posts of the open group older than the message: the Outcome and "arrResult"
    // (HVModelMessage list). Without a session, or when the request fails on its way:
    // Outcome::networkFailure(). The two differ only in the notification.
    void queryPreWeibo(Number messageId, int32_t count);
    void queryNewWeibo(Number messageId, int32_t count);
    // Sends the post to the group, a picture (kPictureContent) after uploading it from the picture
    // cache, a document's resource id as it is:
    // success with the service's text and "msg"; every failure (no session, the upload, the
    // transport, a refusal) reads Outcome::kNetworkErrorCode with the failure's own text.
    void createWeibo(const std::shared_ptr<HVModelMessage>& message, int64_t qunId);

private:
    HVWeiboRequest() = default;
    void queryWeibo(const char* name, Number messageId, int32_t count);
    void sendInstantMsg(const std::shared_ptr<HVModelMessage>& message);
    void sendInstantMsgInnner(const std::shared_ptr<HVModelMessage>& message);
    void onError(const std::string& text, const std::shared_ptr<HVModelMessage>& message);
};

}  // namespace quenta
