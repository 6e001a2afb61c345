/*
 * Carries out three kinds of deletion with one pattern: send the protocol message, check the
 * answer, apply the local effect, then report success. The local effect waits for an accepted
 * answer, so a refusal leaves the stored messages and the media library as they were. The
 * callbacks take copies of the ids because the caller's vectors and strings need not outlive the
 * call.
 */
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Protocol/ProtocolDeleteMessageSession.h"
#include "Core/Protocol/ProtocolDeleteQunDocuments.h"
#include "Core/Protocol/ProtocolDeleteQunMessages.h"

namespace quenta {

namespace {

constexpr int64_t kPlainText = 0;

// May return null when no message store is provided; the callers below check for that.
std::shared_ptr<MessageServices> storedMessages() { return HVServiceInit::getInstance()->provided<MessageServices>(); }

}  // namespace

void HVDeleteQunMessagesRequest::deleteQunMessages(const std::vector<int64_t>& serverIds, MessageKind kind) {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolDeleteQunMessages>();
    message->setSessionId(sessionId);
    message->userMessageIdList = serverIds;
    message->pack();
    // The kind is captured along with the ids because the local lookup needs both to find a
    // message.
    send(std::move(message), [self = std::static_pointer_cast<HVDeleteQunMessagesRequest>(shared_from_this()), serverIds,
                              kind](const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolDeleteQunMessages answer;
        if (!self->acceptAnswer(packet, answer)) return;
        self->removeMessages(serverIds, kind);
        self->onRequestResponse();
    });
}

void HVDeleteQunMessagesRequest::deleteQunDocuments(const std::vector<int64_t>& serverIds) {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolDeleteQunDocuments>();
    message->setSessionId(sessionId);
    message->userMessageIdList = serverIds;
    message->pack();
    send(std::move(message), [self = std::static_pointer_cast<HVDeleteQunMessagesRequest>(shared_from_this()),
                              serverIds](const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolDeleteQunDocuments answer;
        if (!self->acceptAnswer(packet, answer)) return;
        // clearDocuments() returns nothing, so a document whose message is not stored locally does
        // not turn the accepted deletion into a failure.
        self->clearDocuments(serverIds);
        self->onRequestResponse();
    });
}

void HVDeleteQunMessagesRequest::deleteMessageSession(const std::string& dialogId) {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolDeleteMessageSession>();
    message->setSessionId(sessionId);
    message->dialogId = dialogId;
    message->pack();
    send(std::move(message), [self = std::static_pointer_cast<HVDeleteQunMessagesRequest>(shared_from_this()),
                              dialogId](const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolDeleteMessageSession answer;
        if (!self->acceptAnswer(packet, answer)) return;
        const auto messages = storedMessages();
        // Only a store that is present and reports a failed delete makes this an error. Without a
        // store there is nothing to delete locally and the request succeeds.
        if (messages && !messages->deletePersonalMsgGroupByMobile(dialogId)) {
            return self->onError(Error{kErrorDomainSocket, 0, kDatabaseUpdateFailed});
        }
        self->onRequestResponse();
    });
}

// Removes the messages one by one and collects those with an attachment for a single media library
// call. For ids 11, 12 and 13, where 12 is not stored and only 13 has an attachment, 11 and 13 are
// removed and the media list is {13}.
void HVDeleteQunMessagesRequest::removeMessages(const std::vector<int64_t>& serverIds, MessageKind kind) {
    const auto messages = storedMessages();
    // Attachments are recognised through the stored messages, so without a store the media library
    // is left alone too.
    if (!messages) return;
    std::vector<int64_t> media;
    for (const int64_t serverId : serverIds) {
        const auto message = messages->getMessageByServerID(serverId, kind);
        if (!message) continue;
        messages->removeMessage(message);
        // The message object is still held here, so its attachment id can be read after the
        // removal.
        if (message->attachResID) media.push_back(serverId);
    }
    if (!media.empty()) HVMediaLibraryBuzManager::getInstance().removeSomeMedia(media);
}

void HVDeleteQunMessagesRequest::clearDocuments(const std::vector<int64_t>& serverIds) {
    // The ids go to the library unfiltered and before the store is checked, so the documents leave
    // it even when no message store is available.
    HVMediaLibraryBuzManager::getInstance().removeSomeMedia(serverIds);
    const auto messages = storedMessages();
    if (!messages) return;
    for (const int64_t serverId : serverIds) {
        const auto message = messages->getMessageByServerID(serverId, MessageKind::group);
        if (!message) continue;
        // The messages stay in the conversation, so the attachment fields and the content type
        // must change together; a leftover resource id would still mark the message as having an
        // attachment in removeMessages().
        message->attachmentName.reset();
        message->attachResID.reset();
        message->mimeType.reset();
        message->contentType = kPlainText;
        messages->updateMessage(message);
    }
}

}  // namespace quenta
