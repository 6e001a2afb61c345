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
using RequestSending::expecting;
using RequestSending::Failure;
using RequestSending::post;
using RequestSending::putSet;
using RequestSending::read;
using RequestSending::reportingAs;
using RequestSending::send;

std::optional<std::string> currentSessionId() { return SessionManager::getInstance()->currentSessionId(); }

// A page of favorites, reported with the id it was asked with under `idKey`.
template <class Query>
void queryPage(const char* name, const char* idKey, Number favoriteId, Number count) {
    auto message = std::make_shared<Query>();
    message->setSessionId(currentSessionId());
    message->favoriteId = favoriteId;
    message->count = count;
    message->pack();
    const Failure failure = reportingAs(name);
    send(message, expecting(*message, [name, idKey, favoriteId](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = read<Query>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        putSet(info, "arrResult", reply->arrResult);
        putSet(info, idKey, favoriteId);
        post(name, std::move(info));
    }, failure), failure);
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
    const Failure failure = reportingAs(kCreate);
    send(message, expecting(*message, [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = read<ProtocolCreateFavorite>(packet);
        const std::string toast = reply->stateCode() == 0 ? std::string(kKeptText) : reply->stateDesc();
        Dispatch::async_main([toast] {
            ToastPresenter::current()->makeToast(toast, ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
        });
        post(kCreate, Outcome::of(*reply).dictionary());
    }, failure), failure);
}

void HVFavoriteRequest::removeFavorite(int64_t favoriteId) {
    auto message = std::make_shared<ProtocolRemoveFavorite>();
    message->setSessionId(currentSessionId());
    message->favoriteId = favoriteId;
    message->pack();
    const Dictionary removed{{kFavoriteIdKey, favoriteId}};
    const Failure failure = reportingAs(kRemove, removed);
    send(message, expecting(*message, [removed](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = read<ProtocolRemoveFavorite>(packet);
        Dictionary info = removed;
        Outcome::of(*reply).writeTo(info);
        post(kRemove, std::move(info));
    }, failure), failure);
}

void HVFavoriteRequest::queryPreFavorite(Number favoriteId, Number count) {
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
    const Failure failure = reportingAs(kExport);
    send(message, expecting(*message, [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = read<ProtocolExportFavorite>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        putSet(info, "url", reply->url);
        post(kExport, std::move(info));
    }, failure), failure);
}

}  // namespace quenta
