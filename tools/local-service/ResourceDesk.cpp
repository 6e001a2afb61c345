/*
 * Stores and serves files by resource id for connections tied to a session. A connection first
 * binds by proving that it knows the session key; upload and download then check that binding,
 * while the info query asks for a signed-in account instead. Resources live in the store, and the
 * mutex here guards just the bind count and the download delay.
 */
#include "tools/local-service/ResourceDesk.h"

#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {

// A body that is no object, a missing key and a value that is no string all give an empty string,
// so callers need to test only for that.
std::string text(const nlohmann::json& body, const char* key) {
    if (!body.is_object()) return {};
    auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

using DeskReply::refusal;

// A resource without data is described with size 0, and fileName is left out when none was stored.
nlohmann::json describe(const std::string& resID, const ResourceStore::Resource& resource) {
    nlohmann::json info = {{"resourceId", resID}, {"mimeType", resource.mimeType}, {"size", resource.data ? resource.data->size() : 0}};
    if (resource.fileName) info["fileName"] = *resource.fileName;
    return info;
}

}  // namespace

ResourceDesk::ResourceDesk(LocalService& service, SessionDesk& sessions) : sessions_(sessions) {
    service.on(3105, [this](const ReceivedFrame& request) { return bind(request); });
    service.on(8101, [this](const ReceivedFrame& request) { return upload(request); });
    service.on(8102, [this](const ReceivedFrame& request) { return download(request); });
    service.on(8103, [this](const ReceivedFrame& request) { return queryInfo(request); });
}

size_t ResourceDesk::bindCount() const {
    std::lock_guard lock(mutex_);
    return bindCount_;
}

std::vector<ServiceReply> ResourceDesk::bind(const ReceivedFrame& request) {
    const std::string sessionId = text(request.packet.body, "sessionId");
    const std::optional<Bytes> key = sessionId.empty() ? std::nullopt : sessions_.sessionKeyOf(sessionId);
    // The order matters: the proof needs the key, and the connection is bound only once the proof
    // holds. All three failures give the same refusal.
    if (!key || !provesKey(request, *key) || !sessions_.bindConnection(sessionId, request.connection)) {
        return refusal(kStateBadToken, kBadTokenText);
    }
    std::lock_guard lock(mutex_);
    ++bindCount_;
    return DeskReply::success();
}

bool ResourceDesk::provesKey(const ReceivedFrame& request, const Bytes& key) {
    const nlohmann::json& body = request.packet.body;
    const std::string random = text(body, "random");
    const std::string token = text(body, "authToken");
    // A token that is present decides alone: if it is wrong, the random number is not tried
    // instead.
    if (!token.empty()) {
        const auto timestamp = body.find("timestamp");
        // A negative, fractional or textual timestamp fails here, before it is read as uint64_t.
        return timestamp != body.end() && timestamp->is_number_unsigned() &&
               token == SessionDesk::authToken(random, timestamp->get<uint64_t>(), key);
    }
    // Taken before the comparison, so a failed try uses the number up too and the client must
    // request another on this connection.
    const auto issued = sessions_.randoms().take(request.connection);
    if (!issued) return false;
    // What gets encrypted is the issued text itself, its 32 hex characters, not the 16 bytes they
    // stand for.
    return !random.empty() && SessionDesk::aesBase64(Bytes(issued->begin(), issued->end()), key) == random;
}

std::vector<ServiceReply> ResourceDesk::upload(const ReceivedFrame& request) {
    if (!sessions_.isBoundConnection(request)) return refusal(kStateNotBound, kNotBoundText);
    const nlohmann::json& body = request.packet.body;
    const std::string resID = text(body, "resourceId");
    if (resID.empty() || !request.packet.attachment || request.packet.attachment->empty())
        return refusal(kStateNoFile, kNoFileText);
    // An id already in the store is refused, not overwritten.
    if (store_.contains(resID)) return refusal(kStateAlreadyStored, kAlreadyStoredText);
    ResourceStore::Resource resource{request.packet.attachment, text(body, "mimeType"), std::nullopt};
    if (body.contains("fileName")) resource.fileName = text(body, "fileName");
    ServiceReply reply;
    // The reply is built first because the next step moves the resource away.
    reply.body = {{"stateCode", 0}, {"stateDesc", ""}, {"resourceInfo", describe(resID, resource)}};
    store_.upload(resID, std::move(resource));
    return {reply};
}

std::vector<ServiceReply> ResourceDesk::download(const ReceivedFrame& request) {
    if (!sessions_.isBoundConnection(request)) return refusal(kStateNotBound, kNotBoundText);
    const std::string resID = text(request.packet.body, "resourceId");
    const std::shared_ptr<const ResourceStore::Resource> resource = store_.find(resID);
    if (!resource) return refusal(kStateUnknownResource, kUnknownResourceText);
    std::vector<ServiceReply> replies(1);
    replies[0].body = {{"stateCode", 0}, {"stateDesc", ""}, {"resourceInfo", describe(resID, *resource)}};
    replies[0].attachment = resource->data;
    // Pairs with setDownloadDelay: a new delay applies to downloads answered after the change, and
    // replies already made keep theirs.
    std::lock_guard lock(mutex_);
    replies[0].delay = downloadDelay_;
    return replies;
}

void ResourceDesk::setDownloadDelay(Duration delay) {
    std::lock_guard lock(mutex_);
    downloadDelay_ = delay;
}

std::vector<ServiceReply> ResourceDesk::queryInfo(const ReceivedFrame& request) {
    if (!sessions_.accountOf(request)) return refusal(kStateBadToken, kBadTokenText);
    const std::string resID = text(request.packet.body, "resourceId");
    const std::shared_ptr<const ResourceStore::Resource> resource = store_.find(resID);
    if (!resource) return refusal(kStateUnknownResource, kUnknownResourceText);
    ServiceReply reply;
    reply.body = {{"stateCode", 0}, {"stateDesc", ""}, {"resourceInfo", describe(resID, *resource)}};
    return {reply};
}

}  // namespace quenta::service
