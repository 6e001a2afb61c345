/*
 * Sends the requests for favorites and posts each result under the name of its operation. Every
 * operation fills a message, packs it and sends it with an answer handler and a failure handler;
 * the two paging queries share one template and differ in message type, notification name and id
 * key. The session id is handed to the message as it is, and no operation here stops when there is
 * none. Creating a favorite also shows a toast, the only result here that reaches the screen
 * directly.
 */
#include "Core/Business/HVFavoriteRequest.h"

#include "Core/Business/RequestSending.h"
#include "Core/Utils/Outcome.h"
#include "Core/Model/HVModelFavorite.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolCreateFavorite.h"
#include "Core/Protocol/ProtocolExportFavorite.h"
#include "Core/Protocol/ProtocolQueryNewFavorite.h"
#include "Core/Protocol/ProtocolQueryPreFavorite.h"
#include "Core/Protocol/ProtocolRemoveFavorite.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {
std::optional<std::string> currentSessionId() { return SessionManager::getInstance()->currentSessionId(); }

// A page of favorites, reported with the id it was asked with under `idKey`.
template <class Query>
void queryPage(const char* name, const char* idKey, Number favoriteId, Number count) {
    // Query fixes both the message sent and the type the reply is read as, so the two cannot drift
    // apart. It must offer favoriteId, count and arrResult.
    auto message = std::make_shared<Query>();
    message->setSessionId(currentSessionId());
    message->favoriteId = favoriteId;
    message->count = count;
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(name);
    // The name and key are captured as bare pointers, not as copies of the text. They must outlive
    // the request, so pass constants or literals, never the buffer of a temporary string.
    const RequestSending::Answer onAnswer = [name, idKey, favoriteId](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<Query>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        RequestSending::putSet(info, "arrResult", reply->arrResult);
        // The id comes from the call and not from the reply, so a listener can match the page to
        // its question: asking for the page before favorite 40 answers with 40 under "lastFavID".
        // The failure handler is given only the name, so a failure does not carry this id.
        RequestSending::putSet(info, idKey, favoriteId);
        RequestSending::post(name, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}
}  // namespace

HVFavoriteRequest& HVFavoriteRequest::getInstance() {
    static HVFavoriteRequest instance;
    return instance;
}

void HVFavoriteRequest::createFavorite(int64_t sourceId, int64_t categoryID) {
    auto message = std::make_shared<ProtocolCreateFavorite>();
    message->setSessionId(currentSessionId());
    message->sourceId = sourceId;
    message->sourceCategory = categoryID;
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kCreate);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolCreateFavorite>(packet);
        // State 0 shows the fixed text, any other state the service's own description. A request
        // that fails on its way does not come through here, so it posts its notification without
        // this toast.
        const std::string toast = reply->stateCode() == 0 ? std::string(kKeptText) : reply->stateDesc();
        // The toast is user interface work and is moved to the main queue, with the text copied
        // into the block because this handler may have ended by then. The notification below does
        // not wait for it.
        Dispatch::async_main([toast] {
            ToastPresenter::current()->makeToast(toast, ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
        });
        RequestSending::post(kCreate, Outcome::of(*reply).dictionary());
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVFavoriteRequest::removeFavorite(int64_t favoriteId) {
    auto message = std::make_shared<ProtocolRemoveFavorite>();
    message->setSessionId(currentSessionId());
    message->favoriteId = favoriteId;
    message->pack();
    // Built once and given to both handlers, so success, refusal and failure alike name the
    // favorite concerned. After removing favorite 12, a listener finds 12 under the same key
    // however the request ended.
    const Dictionary removed{{kFavoriteIdKey, favoriteId}};
    const RequestSending::Failure failure = RequestSending::reportingAs(kRemove, removed);
    const RequestSending::Answer onAnswer = [removed](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolRemoveFavorite>(packet);
        // The captured dictionary is constant inside the handler, so the outcome is written into a
        // copy that already holds the id.
        Dictionary info = removed;
        Outcome::of(*reply).writeTo(info);
        RequestSending::post(kRemove, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVFavoriteRequest::queryPreFavorite(Number favoriteId, Number count) {
    // The key names the end of the list the caller holds: "lastFavID" for this query and
    // "firstFavID" for the newer ones. Listeners read these exact keys, so a change here must be
    // made there too.
    queryPage<ProtocolQueryPreFavorite>(kQueryPre, "lastFavID", favoriteId, count);
}

void HVFavoriteRequest::queryNewFavorite(Number favoriteId, Number count) {
    queryPage<ProtocolQueryNewFavorite>(kQueryNew, "firstFavID", favoriteId, count);
}

void HVFavoriteRequest::exportFavorite(const std::vector<int64_t>& favoriteIds, const std::string& title) {
    auto message = std::make_shared<ProtocolExportFavorite>();
    message->setSessionId(currentSessionId());
    message->arrID = favoriteIds;
    message->title = title;
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kExport);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolExportFavorite>(packet);
        // A refused export also arrives here, with the service's outcome, so listeners should look
        // at the outcome before they use "url".
        Dictionary info = Outcome::of(*reply).dictionary();
        RequestSending::putSet(info, "url", reply->url);
        RequestSending::post(kExport, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

}  // namespace quenta
