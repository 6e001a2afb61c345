/*
 * Runs a document share as a chain of callbacks around one shared Steps. share() asks the resource
 * connection about the file, and the state code of the answer leads to createDocument() directly,
 * through upload() first, or to onFailure. Each step starts the next from its own success
 * callback.
 */
#include "Core/Business/DocumentSharing.h"

#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolCreateDocument.h"
#include "Core/Protocol/QueryResourceInfo.h"
#include "Core/Utils/CoreUtils.h"

namespace quenta::DocumentSharing {

namespace {
constexpr const char* kUnknownError = "未知错误";

// Check and upload share this delegate: an error in either goes to the same onFailure, and only
// the success handler differs. The lambda's copy of steps keeps the callbacks alive while the
// request is pending.
std::shared_ptr<MessageManagerDelegate> callBack(const std::shared_ptr<Steps>& steps,
                                                 MessageManagerDelegate::ResponseHandler onResponse) {
    return std::make_shared<MessageManagerDelegate>(
        steps->keep, [steps](const Error& error, const std::any&) { steps->onFailure(error); }, std::move(onResponse),
        std::any());
}

void createDocument(const HVResourceInfo& info, const std::shared_ptr<Steps>& steps) {
    // Read here, after the check and any upload, so the creation carries the session current at
    // this moment.
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) {
        steps->onFailure(Error{"socket", 0, kNoSessionText});
        return;
    }
    auto message = std::make_shared<ProtocolCreateDocument>();
    message->resourceId = info.resID();
    message->documentName = info.resName();
    message->mimeType = info.resMimeType();
    message->setSessionID(sessionId);
    message->pack();
    // Built in its own statement because it reads *message, which the next line moves away.
    auto onCreated = RequestSending::expecting(*message, steps->onCreated, steps->onFailure);
    RequestSending::send(std::move(message), std::move(onCreated), steps->onFailure, steps->keep);
}

void upload(const HVResourceInfo& info, const std::shared_ptr<Steps>& steps) {
    if (steps->beforeUpload) steps->beforeUpload();
    ResourceManager::getInstance()->uploadImgWithData(
        CoreUtils::readDataWithFile(info).value_or(Bytes()), info,
        callBack(steps, [info, steps](const std::shared_ptr<ProtocolBase>&, const std::any&) { createDocument(info, steps); }));
}
}  // namespace

void share(const HVResourceInfo& info, Steps given) {
    auto steps = std::make_shared<Steps>(std::move(given));
    ResourceManager::getInstance()->getResouceInfo(
        info.resID().value_or(""), callBack(steps, [info, steps](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            const auto* answer = dynamic_cast<const QueryResourceInfo*>(packet.get());
            // A packet of another type counts as -1, matches neither state and ends in onFailure
            // with the unknown-error text.
            const int64_t code = answer ? answer->stateCode() : -1;
            if (code == kStateStored) {
                createDocument(info, steps);
            } else if (code == kStateNotStored) {
                upload(info, steps);
            } else {
                const auto text = answer ? answer->stateDesc() : std::nullopt;
                steps->onFailure(Error{"server", static_cast<int>(code), text && !text->empty() ? *text : kUnknownError});
            }
        }));
}

}  // namespace quenta::DocumentSharing
