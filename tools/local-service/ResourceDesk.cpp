#include "tools/local-service/ResourceDesk.h"

#include <openssl/evp.h>

#include "Platform/Foundation/Base64.h"

namespace quenta::service {

namespace {

std::string text(const nlohmann::json& body, const char* key) {
    if (!body.is_object()) return {};
    auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<ServiceReply> state(int64_t code, const char* desc) {
    ServiceReply reply;
    reply.body = {{"stateCode", code}, {"stateDesc", desc}};
    return {reply};
}

nlohmann::json describe(const std::string& resID, const ResourceStore::Resource& resource) {
    nlohmann::json info = {{"resourceId", resID}, {"mimeType", resource.mimeType}, {"size", resource.data.size()}};
    if (resource.fileName) info["fileName"] = *resource.fileName;
    return info;
}

}  // namespace

ResourceDesk::ResourceDesk(LocalService& service, SessionKeys sessionKeys) : sessionKeys_(std::move(sessionKeys)) {
    service.on(3105, [this](const ReceivedFrame& request) { return bind(request); });
    service.on(8101, [this](const ReceivedFrame& request) { return upload(request); });
    service.on(8102, [this](const ReceivedFrame& request) { return download(request); });
    service.on(8103, [this](const ReceivedFrame& request) { return queryInfo(request); });
}

std::string ResourceDesk::authToken(const std::string& random, uint64_t timestamp, const Bytes& key) {
    const std::string source = random + ";" + std::to_string(timestamp) + ";" + Base64::encode(key);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(source.data(), source.size(), digest, &size, EVP_md5(), nullptr);
    return Base64::encode(digest, size);
}

size_t ResourceDesk::bindCount() const {
    std::lock_guard lock(mutex_);
    return bindCount_;
}

std::vector<ServiceReply> ResourceDesk::bind(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const std::string sessionId = text(body, "sessionId");
    const std::string token = text(body, "authToken");
    const auto timestamp = body.is_object() ? body.find("timestamp") : body.end();
    const std::optional<Bytes> key = sessionId.empty() ? std::nullopt : sessionKeys_(sessionId);
    if (!key || token.empty() || timestamp == body.end() || !timestamp->is_number_integer() || timestamp->get<int64_t>() < 0 ||
        token != authToken(text(body, "random"), timestamp->get<uint64_t>(), *key)) {
        return state(kStateBadToken, kBadTokenText);
    }
    std::lock_guard lock(mutex_);
    boundConnections_[request.connection] = sessionId;
    ++bindCount_;
    return state(0, "");
}

bool ResourceDesk::isBound(const ReceivedFrame& request) const {
    std::lock_guard lock(mutex_);
    auto found = boundConnections_.find(request.connection);
    return found != boundConnections_.end() && found->second == text(request.packet.body, "sessionId");
}

std::vector<ServiceReply> ResourceDesk::upload(const ReceivedFrame& request) {
    if (!isBound(request)) return state(kStateNotBound, kNotBoundText);
    const nlohmann::json& body = request.packet.body;
    const std::string resID = text(body, "resourceId");
    if (resID.empty() || request.packet.attachment.empty())
        return state(kStateNoFile, kNoFileText);
    if (store_.contains(resID)) return state(kStateAlreadyStored, kAlreadyStoredText);
    ResourceStore::Resource resource{request.packet.attachment, text(body, "mimeType"), std::nullopt};
    if (body.contains("fileName")) resource.fileName = text(body, "fileName");
    store_.upload(resID, resource);
    ServiceReply reply;
    reply.body = {{"stateCode", 0}, {"stateDesc", ""}, {"resourceInfo", describe(resID, resource)}};
    return {reply};
}

std::vector<ServiceReply> ResourceDesk::download(const ReceivedFrame& request) {
    if (!isBound(request)) return state(kStateNotBound, kNotBoundText);
    const std::string resID = text(request.packet.body, "resourceId");
    const std::optional<ResourceStore::Resource> resource = store_.find(resID);
    if (!resource) return state(kStateUnknownResource, kUnknownResourceText);
    ServiceReply reply;
    reply.body = {{"stateCode", 0}, {"stateDesc", ""}, {"resourceInfo", describe(resID, *resource)}};
    reply.attachment = resource->data;
    return {reply};
}

std::vector<ServiceReply> ResourceDesk::queryInfo(const ReceivedFrame& request) {
    const std::string sessionId = text(request.packet.body, "sessionId");
    if (sessionId.empty() || !sessionKeys_(sessionId)) return state(kStateBadToken, kBadTokenText);
    const std::string resID = text(request.packet.body, "resourceId");
    const std::optional<ResourceStore::Resource> resource = store_.find(resID);
    if (!resource) return state(kStateUnknownResource, kUnknownResourceText);
    ServiceReply reply;
    reply.body = {{"stateCode", 0}, {"stateDesc", ""}, {"resourceInfo", describe(resID, *resource)}};
    return {reply};
}

}  // namespace quenta::service
