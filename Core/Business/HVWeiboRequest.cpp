/*
 * Pages the posts of the open group, publishes new ones, and turns each outcome into a
 * notification. The two queries share queryWeibo and differ in the notification name they pass.
 * createWeibo addresses the message to its group, and sendInstantMsg decides whether a picture has
 * to be uploaded first. Both ways end in sendInstantMsgInnner, which needs a session and sends the
 * packed message. What goes wrong with a post meets in onError, which posts the message beside the
 * text, so a listener can tell which post failed.
 */
#include "Core/Business/HVWeiboRequest.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/RequestSending.h"
#include "Core/Utils/Outcome.h"
#include "Core/Model/DialogId.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"
#include "Core/Protocol/ProtocolSendInstantMessage.h"
#include "Core/Utils/CoreUtils.h"

namespace quenta {

namespace {
constexpr const char* kNullSessionId = "null sessionid";
}  // namespace

// The closures below capture `this` bare, which holds because the one instance lives until the
// program ends.
HVWeiboRequest& HVWeiboRequest::getInstance() {
    static HVWeiboRequest instance;
    return instance;
}

void HVWeiboRequest::queryPreWeibo(Number messageId, int32_t count) { queryWeibo(kQueryPre, messageId, count); }

void HVWeiboRequest::queryNewWeibo(Number messageId, int32_t count) { queryWeibo(kQueryNew, messageId, count); }

// The answer's closure keeps `name` as a bare pointer, so it must outlive the request; both
// callers pass static constants.
void HVWeiboRequest::queryWeibo(const char* name, Number messageId, int32_t count) {
    const auto group = HVMessageGroupBuzManager().getCurrentMsgGroup();
    const Text dialogId = group ? group->converDialogID : Text();
    // The dialog is fixed before sending: an answer that arrives after another group was opened
    // still names the one it was asked for.
    Dictionary asked;
    RequestSending::putSet(asked, kDialogIdKey, dialogId);
    const RequestSending::Failure failure = RequestSending::reportingAs(name, asked);
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) {
        failure(Error{});
        return;
    }
    auto message = std::make_shared<ProtocolConversationQueryPreMsg>();
    message->setSessionID(sessionId);
    message->converGroupDialogID = dialogId;
    message->msgType = kPostType;
    message->msgCount = count;
    message->userMsgID = messageId.value_or(0);
    message->pack();
    const RequestSending::Answer onAnswer = [name, asked](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolConversationQueryPreMsg>(packet);
        // The captured dictionary is const inside the closure, so a copy takes the outcome and the
        // list.
        Dictionary info = asked;
        Outcome::of(*reply).writeTo(info);
        RequestSending::putSet(info, "arrResult", reply->userMsgList);
        RequestSending::post(name, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVWeiboRequest::createWeibo(const std::shared_ptr<HVModelMessage>& message, int64_t qunId) {
    if (!message) return;
    // This writes to the caller's own object, which is also the one the notification carries as
    // "msg".
    message->dialogId = DialogId::group(qunId).text();
    sendInstantMsg(message);
}

void HVWeiboRequest::sendInstantMsg(const std::shared_ptr<HVModelMessage>& message) {
    // A document names a resource the service holds already: its id goes unchanged.
    if (!message->attachResID || message->attachResID->empty() || message->contentType != kPictureContent) {
        sendInstantMsgInnner(message);
        return;
    }
    HVResourceInfo info;
    // The picture is uploaded under the id the message already carries, so the message needs no
    // change between the upload and the sending.
    info.setResID(message->attachResID);
    info.setResMimeType(message->mimeType);
    info.setResName(message->attachmentName);
    ResourceManager::getInstance()->uploadImgWithData(
        CoreUtils::readMsgImgToDataWithFile(*message->attachResID).value_or(Bytes()), info,
        std::make_shared<MessageManagerDelegate>(
            nullptr, [this, message](const Error& error, const std::any&) { onError(error.description, message); },
            [this, message](const std::shared_ptr<ProtocolBase>&, const std::any&) { sendInstantMsgInnner(message); },
            std::any()));
}

void HVWeiboRequest::sendInstantMsgInnner(const std::shared_ptr<HVModelMessage>& message) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) {
        onError(kNullSessionId, message);
        return;
    }
    auto send = std::make_shared<ProtocolSendInstantMessage>();
    send->setSessionID(sessionId);
    send->userMessage = message;
    send->pack();
    const RequestSending::Failure failure = [this, message](const Error& error) { onError(error.description, message); };
    RequestSending::send(
        send,
        RequestSending::expecting(*send, [this, message](const std::shared_ptr<ProtocolBase>& packet) {
            const auto reply = RequestSending::read<ProtocolSendInstantMessage>(packet);
            // A refusal by the service takes the same way as a transport failure: its state code
            // is not passed on, only its text, or "" when it has none.
            if (reply->stateCode() != 0) {
                onError(reply->stateDesc().value_or(""), message);
                return;
            }
            Dictionary info = Outcome{Outcome::kSuccessCode, reply->stateDesc()}.dictionary();
            info["msg"] = message;
            RequestSending::post(kCreate, std::move(info));
        }, failure),
        failure);
}

void HVWeiboRequest::onError(const std::string& text, const std::shared_ptr<HVModelMessage>& message) {
    Dictionary info = Outcome{Outcome::kNetworkErrorCode, text}.dictionary();
    info["msg"] = message;
    RequestSending::post(kCreate, std::move(info));
}

}  // namespace quenta
