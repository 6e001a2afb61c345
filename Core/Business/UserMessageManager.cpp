/*
 * Carries one chat message to the service and writes the outcome back to its stored record. A
 * message with a resource id passes a lookup first, which leads to sending at once, to an upload
 * followed by sending, or to failure; a message without one goes straight to sending. The steps
 * are joined by callbacks that capture the shared message, so the singleton holds no state between
 * them. Both ends of the road, the parsed reply and onError, meet in
 * HVUserMessageBuzManager::changeOwnMessage.
 */
#include "Core/Business/UserMessageManager.h"

#include <nlohmann/json.hpp>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/RequestSending.h"
#include "Core/Model/AttachmentName.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ResendTable.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolSendInstantMessage.h"
#include "Core/Protocol/QueryResourceInfo.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/ToastPresenter.h"

namespace quenta {

namespace {
using Message = std::shared_ptr<HVModelMessage>;

// A callback record whose failures reach onError with the message.
std::shared_ptr<MessageManagerDelegate> callback(const Message& message,
                                                 std::function<void(const std::shared_ptr<ProtocolBase>&)> onResponse) {
    // Both lambdas ignore their std::any argument. What they need travels in their captures, and
    // the captured shared pointer keeps the message alive for as long as this record exists.
    return std::make_shared<MessageManagerDelegate>(
        nullptr,
        [message](const Error& error, const std::any&) {
            UserMessageManager::getInstance().onError(error.description, message);
        },
        [onResponse = std::move(onResponse)](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            onResponse(packet);
        },
        std::any());
}
}  // namespace

UserMessageManager& UserMessageManager::getInstance() {
    // Built on the first call; the language guarantees one initialisation even when several
    // threads arrive together.
    static UserMessageManager instance;
    return instance;
}

void UserMessageManager::sendInstantMsg(const Message& message) {
    if (!message) return;
    // An unset id and an empty one both count as no attachment. The test also protects
    // checkResourceExist, which dereferences the id without looking.
    if (message->attachResID && !message->attachResID->empty()) {
        checkResourceExist(message);
    } else {
        sendInstantMsgInnner(message);
    }
}

void UserMessageManager::checkResourceExist(const Message& message) {
    ResourceManager::getInstance()->getResouceInfo(
        *message->attachResID, callback(message, [message](const std::shared_ptr<ProtocolBase>& packet) {
            if (const auto answer = std::dynamic_pointer_cast<QueryResourceInfo>(packet)) {
                getInstance().checkResourceExistCallback(*answer, message);
            }
        }));
}

void UserMessageManager::checkResourceExistCallback(const QueryResourceInfo& answer, const Message& message) {
    if (answer.stateCode() == kResourceStored) {
        sendInstantMsgInnner(message);
        return;
    }
    // Code 0 has returned above and 803 falls through to the upload. Another code, say 500, ends
    // here, with kUnknownError as the text when the answer brings no description.
    if (answer.stateCode() != kResourceUnknown) {
        // Neither stored nor to be uploaded: the message cannot go, and the user is told.
        onError(answer.stateDesc().value_or(kUnknownError), message);
        return;
    }
    HVResourceInfo info;
    info.setResID(message->attachResID);
    info.setResMimeType(message->mimeType);
    info.setResName(AttachmentName::parse(message->attachmentName.value_or("")).fileName);
    Bytes data = CoreUtils::readDataWithFile(info).value_or(Bytes());
    // The message goes out from the upload's response callback, so it cannot overtake its own
    // attachment; an upload error goes to onError instead.
    ResourceManager::getInstance()->uploadImgWithData(
        std::move(data), info,
        callback(message, [message](const std::shared_ptr<ProtocolBase>&) { getInstance().sendInstantMsgInnner(message); }));
}

void UserMessageManager::sendInstantMsgInnner(const Message& message) {
    // The session is read here, after a possible lookup and upload, so one that ended in the
    // meantime fails the message before a request is built.
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) {
        onError(kNullSession, message);
        return;
    }
    auto request = std::make_shared<ProtocolSendInstantMessage>();
    request->setSessionID(sessionId);
    request->userMessage = message;
    // Packing follows the setters, once session id and message are in place. The request is moved
    // away right after, so nothing may touch it later in this method.
    request->pack();
    RequestSending::send(
        std::move(request),
        [message](const std::shared_ptr<ProtocolBase>& packet) { getInstance().sendInstantMsgCallback(packet, message); },
        [message](const Error& error) { getInstance().onError(error.description, message); }, nullptr,
        ResendTables::kSendMessage);
}

void UserMessageManager::sendInstantMsgCallback(const std::shared_ptr<ProtocolBase>& packet, const Message& message) {
    ProtocolSendInstantMessage answer;
    answer.parseBody(packet->body());
    int64_t serverId = answer.userMsgID;
    SendState state = SendState::sent;
    // A reply without a body says nothing about the message: it was not accepted.
    const bool answered = packet->body() && packet->body()->is_object();
    // Tested before the state code, because without an object as body that code is no word from
    // the service.
    if (!answered) {
        state = SendState::failed;
    } else if (answer.stateCode() != 0) {
        state = SendState::failed;
        // One entry can speak for the whole message. With none, or with two or more, no single
        // result fits and the state stays failed.
        if (answer.contactInfoArray.size() == 1 && answer.contactInfoArray.front()) {
            // For example, sendResult 1 (kRecipientFailed) becomes SendState::failed, while 7 is
            // kept as SendState{7}.
            const auto& recipient = *answer.contactInfoArray.front();
            // The service's own refusal code stays as the message's state.
            state = recipient.sendResult == kRecipientFailed ? SendState::failed : SendState{recipient.sendResult};
            // The recipient's own id wins over the one in the message part of the reply, unless it
            // is zero.
            if (recipient.msgServerID != 0) serverId = recipient.msgServerID;
        }
        if (answer.stateDesc()) showToast(*answer.stateDesc());
    }
    const int64_t serverTime = answer.serverTime;
    HVUserMessageBuzManager().changeOwnMessage(message, [serverId, serverTime, state](HVModelMessage& record) {
        // Missing values must not erase stored ones: a server id of zero or below leaves serverID
        // as it is, and a time of 0 leaves the date. State and read mark are set in either case,
        // for refused messages too.
        if (serverId > 0) record.serverID = serverId;
        if (serverTime != 0) record.date = serverTime;
        record.setSendState(state);
        record.readed = 1;
    });
}

// Shared end for lookup, upload and request errors and for a missing session. The failed state is
// written before the toast appears.
void UserMessageManager::onError(const std::string& reason, const Message& message) {
    HVUserMessageBuzManager().changeOwnMessage(message,
                                               [](HVModelMessage& record) { record.setSendState(SendState::failed); });
    showToast(reason);
}

void UserMessageManager::showToast(const std::string& text) {
    ToastPresenter::show(text, kToastSeconds, kToastPosition);
}

}  // namespace quenta
