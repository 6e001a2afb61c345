#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Bytes.h"

namespace quenta::service {

// The service's file store, in memory: files by resource id, each picture with its 200-pixel
// ("<id>_200") and 96-pixel ("<id>_96") copies. The stand-in does not scale pictures: the copies
// hold the uploaded bytes unless a test stores copies of its own. Entries are shared, never copied:
// a file of 20 MiB is held once. Guarded for any thread.
class ResourceStore {
public:
    struct Resource {
        std::shared_ptr<const Bytes> data;  // shared with the upload that brought it and the downloads
        std::string mimeType;
        std::optional<std::string> fileName;
    };

    static constexpr const char* kMessageImageSuffix = "_200";
    static constexpr const char* kAvatarSuffix = "_96";

    // Stores a file under its id; a picture ("image/..." type) also under its two copy ids.
    void upload(const std::string& resID, Resource resource);
    // Stores one entry exactly as given.
    void put(const std::string& resID, Resource resource);
    // The entry, or nullptr.
    std::shared_ptr<const Resource> find(const std::string& resID) const;
    bool contains(const std::string& resID) const;

private:
    mutable std::mutex mutex_;
    void putShared(const std::string& resID, std::shared_ptr<const Resource> resource);

    std::map<std::string, std::shared_ptr<const Resource>> resources_;
};

}  // namespace quenta::service
