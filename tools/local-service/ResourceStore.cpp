#include "tools/local-service/ResourceStore.h"

namespace quenta::service {

void ResourceStore::upload(const std::string& resID, Resource resource) {
    if (resource.mimeType.rfind("image/", 0) == 0) {
        put(resID + kMessageImageSuffix, resource);
        put(resID + kAvatarSuffix, resource);
    }
    put(resID, std::move(resource));
}

void ResourceStore::put(const std::string& resID, Resource resource) {
    std::lock_guard lock(mutex_);
    resources_[resID] = std::move(resource);
}

std::optional<ResourceStore::Resource> ResourceStore::find(const std::string& resID) const {
    std::lock_guard lock(mutex_);
    auto found = resources_.find(resID);
    if (found == resources_.end()) return std::nullopt;
    return found->second;
}

bool ResourceStore::contains(const std::string& resID) const {
    std::lock_guard lock(mutex_);
    return resources_.count(resID) > 0;
}

}  // namespace quenta::service
