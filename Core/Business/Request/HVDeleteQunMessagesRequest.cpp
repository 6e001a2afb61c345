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

// The message of `serverId` and `kind`, when the user-message manager has it.
std::shared_ptr<HVModelMessage> storedMessage(const HVServiceHooks& hooks, int64_t serverId, MessageKind kind) {
    return hooks.getMessageByServerID ? hooks.getMessageByServerID(serverId, kind) : nullptr;
}

}  // namespace

void HVDeleteQunMessagesRequest::deleteQunMessages(const std::vector<int64_t>& serverIds, MessageKind kind) {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolDeleteQunMessages>();
    message->setSessionId(sessionId);
    message->userMessageIdList = serverIds;
    message->pack();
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
        const auto& deleteConversation = HVServiceInit::getInstance()->hooks().deletePersonalMsgGroupByMobile;
        if (deleteConversation && !deleteConversation(dialogId)) {
            return self->onError(Error{kErrorDomainSocket, 0, kDatabaseUpdateFailed});
        }
        self->onRequestResponse();
    });
}

void HVDeleteQunMessagesRequest::removeMessages(const std::vector<int64_t>& serverIds, MessageKind kind) {
    const HVServiceHooks hooks = HVServiceInit::getInstance()->hooks();
    std::vector<int64_t> media;
    for (const int64_t serverId : serverIds) {
        const auto message = storedMessage(hooks, serverId, kind);
        if (!message || !hooks.removeMessage) continue;
        hooks.removeMessage(message);
        if (message->attachResID) media.push_back(serverId);
    }
    if (!media.empty()) HVMediaLibraryBuzManager::getInstance().removeSomeMedia(media);
}

void HVDeleteQunMessagesRequest::clearDocuments(const std::vector<int64_t>& serverIds) {
    HVMediaLibraryBuzManager::getInstance().removeSomeMedia(serverIds);
    const HVServiceHooks hooks = HVServiceInit::getInstance()->hooks();
    for (const int64_t serverId : serverIds) {
        const auto message = storedMessage(hooks, serverId, MessageKind::group);
        if (!message || !hooks.updateMessage) continue;
        message->attachmentName.reset();
        message->attachResID.reset();
        message->mimeType.reset();
        message->chatData.reset();
        message->contentType = kPlainText;
        hooks.updateMessage(message);
    }
}

}  // namespace quenta
