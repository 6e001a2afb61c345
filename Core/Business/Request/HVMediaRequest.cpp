/*
 * Loads a group's media in pages, in two directions that share one query path. History tries the
 * local table and completes from it if a full page is there; otherwise it asks the service, as a
 * load of newer items does from the start. Service rows go to the media library and are appended
 * to the result list, which is guarded by a mutex because callers may read it during a load.
 */
#include "Core/Business/Request/HVMediaRequest.h"

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/DialogId.h"
#include "Core/Protocol/ProtocolConversationQueryNewMsg.h"
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"

namespace quenta {

HVMediaRequest::HVMediaRequest(int64_t groupId, std::string mediaType, const std::shared_ptr<HVRequestDelegate>& delegate)
    : groupId_(groupId), mediaType_(std::move(mediaType)), dialogId_(DialogId::group(groupId).text()) {
    setDelegate(delegate);
}

std::vector<std::shared_ptr<HVModelMessage>> HVMediaRequest::resultArray() const {
    std::lock_guard lock(resultMutex_);
    return resultArray_;
}

void HVMediaRequest::getMoreHistoryMedia() {
    if (isRequesting()) return;
    setRequesting(true);
    isHistory_ = true;
    auto& library = HVMediaLibraryBuzManager::getInstance();
    const auto rows = library.getMoreHistoryMediaFromDBwithGroupId(groupId_, mediaType_);
    // A full page from the table ends the load without contacting the service.
    if (rows.size() >= kPageSize) {
        {
            std::lock_guard lock(resultMutex_);
            resultArray_ = rows;
        }
        return onRequestResponse();
    }
    const auto cached = library.getMediaListWithGroupId(groupId_, mediaType_);
    // The list is taken as newest first, so its last entry marks where older items continue. An
    // empty list, a null entry or a missing server id gives 0.
    const int64_t oldest = cached.empty() || !cached.back() ? 0 : cached.back()->serverID.value_or(0);
    // The service is asked only for the shortfall: 10 rows from the table leave 24 - 10 = 14 to
    // request. The unsigned subtraction cannot wrap, because 24 or more rows returned above.
    queryMoreHistory(kPageSize - rows.size(), oldest);
}

void HVMediaRequest::getMoreNewMedia() {
    if (isRequesting()) return;
    setRequesting(true);
    isHistory_ = false;
    const auto cached = HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(groupId_, mediaType_);
    // The counterpart of the history case: the first entry is the newest, and 0 again stands for
    // having no known item.
    const int64_t newest = cached.empty() || !cached.front() ? 0 : cached.front()->serverID.value_or(0);
    // No page size applies in this direction; the count is sent as 0.
    queryNewMedia(0, newest);
}

void HVMediaRequest::queryMoreHistory(size_t count, int64_t lastMediaId) { query(true, count, lastMediaId); }

void HVMediaRequest::queryNewMedia(size_t count, int64_t firstMediaId) { query(false, count, firstMediaId); }

void HVMediaRequest::query(bool history, size_t count, int64_t mediaId) {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    // The query for newer items is a subclass of the one for older items, so a single pointer type
    // serves both and the fields below are filled in once.
    std::shared_ptr<ProtocolConversationQueryPreMsg> message =
        history ? std::make_shared<ProtocolConversationQueryPreMsg>() : std::make_shared<ProtocolConversationQueryNewMsg>();
    message->setSessionID(sessionId);
    message->converGroupDialogID = dialogId_;
    message->msgType = kMediaMessageType;
    message->msgCount = static_cast<int32_t>(count);
    message->userMsgID = mediaId;
    message->attachmentType = mediaType_;
    message->pack();
    // The direction travels with the callback, since onAnswer() needs it to choose the matching
    // answer type.
    send(std::move(message), [self = std::static_pointer_cast<HVMediaRequest>(shared_from_this()), history](
                                 const std::shared_ptr<ProtocolBase>& packet) { self->onAnswer(packet, history); });
}

void HVMediaRequest::onAnswer(const std::shared_ptr<ProtocolBase>& packet, bool history) {
    std::shared_ptr<ProtocolConversationQueryPreMsg> answer =
        history ? std::make_shared<ProtocolConversationQueryPreMsg>() : std::make_shared<ProtocolConversationQueryNewMsg>();
    if (!acceptAnswer(packet, *answer)) return;
    // An accepted answer without a list counts as an empty page, so the load still ends in
    // success.
    const auto rows = answer->userMsgList.value_or(std::vector<std::shared_ptr<HVModelMessage>>());
    // The last argument is true for newer items and false for history, the reverse of this
    // method's own flag.
    HVMediaLibraryBuzManager::getInstance().addMedia(rows, groupId_, mediaType_, !history);
    {
        std::lock_guard lock(resultMutex_);
        // The lock covers only the append and is released before the outcome is reported, so a
        // delegate may call resultArray() from its callback.
        resultArray_.insert(resultArray_.end(), rows.begin(), rows.end());
    }
    onRequestResponse();
}

}  // namespace quenta
