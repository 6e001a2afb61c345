/*
 * Turns each document operation into a protocol message and posts its result as a notification.
 * Paging, deleting and saving follow one path: get a session id or report and stop, fill the
 * message, pack it, then send it with one handler for the answer and one for failure. Creating a
 * document instead hands two callbacks to DocumentSharing, which drives the steps. The single
 * instance holds no state, and the callbacks carry what they need, so calls do not affect each
 * other here.
 */
#include "Core/Business/HVDocumentRequest.h"

#include "Core/Business/DocumentSharing.h"
#include "Core/Business/RequestSending.h"
#include "Core/Utils/Outcome.h"
#include "Core/Model/HVModelDocument.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolCreateDocument.h"
#include "Core/Protocol/ProtocolDeleteDocument.h"
#include "Core/Protocol/ProtocolQueryPreDocuments.h"
#include "Core/Protocol/ProtocolSaveToMyDocuments.h"

namespace quenta {

namespace {
// The session to send in; without one `name` is posted with the network failure.
std::optional<std::string> sessionIdOrReport(const char* name) {
    // The failure is posted right here, so a caller that gets none must simply return; posting
    // again would report the same call twice.
    auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) RequestSending::post(name, Outcome::networkFailure().dictionary());
    return sessionId;
}
}  // namespace

HVDocumentRequest& HVDocumentRequest::getInstance() {
    // A local static is built once, at the first call, even when several threads arrive together.
    static HVDocumentRequest instance;
    return instance;
}

void HVDocumentRequest::queryPreDocuments(Number documentId, int64_t count) {
    const auto sessionId = sessionIdOrReport(kPreQuery);
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolQueryPreDocuments>();
    message->count = count;
    // A missing id is sent as 0.
    message->documentID = documentId.value_or(0);
    message->setSessionID(sessionId);
    message->pack();
    // The same handler goes to both expecting() and send(), so a failure reported by either is
    // posted under the name of this operation.
    const RequestSending::Failure failure = RequestSending::reportingAs(kPreQuery);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolQueryPreDocuments>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        RequestSending::putSet(info, "docList", reply->docList);
        RequestSending::post(kPreQuery, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVDocumentRequest::deleteDocument(int64_t documentId) {
    const auto sessionId = sessionIdOrReport(kDelete);
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolDeleteDocument>();
    message->documentID = documentId;
    message->setSessionID(sessionId);
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kDelete);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolDeleteDocument>(packet);
        // The reply's own outcome is passed on, so a refusal by the service is told apart from a
        // request that failed on its way. Saving, below, handles this differently.
        RequestSending::post(kDelete, Outcome::of(*reply).dictionary());
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVDocumentRequest::saveToMyDocuments(const std::string& resourceId, const std::string& documentName) {
    const auto sessionId = sessionIdOrReport(kSave);
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolSaveToMyDocuments>();
    message->resourceId = resourceId;
    message->documentName = documentName;
    message->setSessionID(sessionId);
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kSave);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolSaveToMyDocuments>(packet);
        // Any state other than 0 is replaced by the general network failure, so the service's own
        // code and text do not reach the listeners of this notification.
        if (reply->stateCode() != 0) {
            RequestSending::post(kSave, Outcome::networkFailure().dictionary());
            return;
        }
        Dictionary info = Outcome::of(*reply).dictionary();
        // The key is added only when the reply holds a document, so a listener must be ready for a
        // success without it.
        if (reply->document) info["document"] = reply->document;
        RequestSending::post(kSave, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVDocumentRequest::createDocument(const HVResourceInfo& info) {
    // The check is made here and not through sessionIdOrReport(), because this failure has its own
    // text and must also carry the resource info.
    if (!SessionManager::getInstance()->currentSessionId()) {
        Dictionary failure = Outcome{Outcome::kNetworkErrorCode, DocumentSharing::kNoSessionText}.dictionary();
        failure["resInfo"] = info;
        RequestSending::post(kCreate, std::move(failure));
        return;
    }
    DocumentSharing::Steps steps;
    // The resource info is captured by value: the callback can run after this method has returned,
    // when the caller's object behind the reference may be gone.
    steps.onCreated = [info](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolCreateDocument>(packet);
        Dictionary answer = Outcome::of(*reply).dictionary();
        if (reply->document) answer["document"] = reply->document;
        answer["resInfo"] = info;
        RequestSending::post(kCreate, std::move(answer));
    };
    steps.onFailure = [info](const Error& error) {
        // The code is the network error whatever went wrong; only the text varies. An error with a
        // description shows that description, one with an empty description shows the standard
        // text.
        Dictionary failure = Outcome{Outcome::kNetworkErrorCode,
                                     error.description.empty() ? Outcome::kNetworkErrorText : error.description}
                                 .dictionary();
        failure["resInfo"] = info;
        RequestSending::post(kCreate, std::move(failure));
    };
    // Both callbacks are set before this line, as the steps are moved away and can no longer be
    // changed here.
    DocumentSharing::share(info, std::move(steps));
}

}  // namespace quenta
