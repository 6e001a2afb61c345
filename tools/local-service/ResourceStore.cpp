/*
 * Keeps files in one mutex-guarded map from id to a shared, unchangeable entry. Each store
 * replaces what its id held, while a caller that already found the old entry keeps it alive
 * through its pointer.
 */
#include "tools/local-service/ResourceStore.h"

namespace quenta::service {

void ResourceStore::upload(const std::string& resID, Resource resource) {
    auto shared = std::make_shared<const Resource>(std::move(resource));
    // The ids are stored under separate locks, so another thread may find "a_200" before "a".
    if (shared->mimeType.rfind("image/", 0) == 0) {
        putShared(resID + kMessageImageSuffix, shared);
        putShared(resID + kAvatarSuffix, shared);
    }
    putShared(resID, std::move(shared));
}

void ResourceStore::put(const std::string& resID, Resource resource) {
    putShared(resID, std::make_shared<const Resource>(std::move(resource)));
}

void ResourceStore::putShared(const std::string& resID, std::shared_ptr<const Resource> resource) {
    std::lock_guard lock(mutex_);
    resources_[resID] = std::move(resource);
}

std::shared_ptr<const ResourceStore::Resource> ResourceStore::find(const std::string& resID) const {
    std::lock_guard lock(mutex_);
    auto found = resources_.find(resID);
    return found == resources_.end() ? nullptr : found->second;
}

bool ResourceStore::contains(const std::string& resID) const {
    std::lock_guard lock(mutex_);
    return resources_.count(resID) > 0;
}

}  // namespace quenta::service
