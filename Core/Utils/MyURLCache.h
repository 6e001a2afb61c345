#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "Core/Utils/MyURLCacheInfo.h"
#include "Platform/Foundation/URLCache.h"

namespace quenta {

// The program's URL response cache. Responses of "http", "https" and "ftp" requests are kept in
// memory (the URLCache base, 1 MiB) and their bodies as files in the cache folder, named by the
// SHA-1 of the body (identical bodies share one file), with an index from the URL to the file and
// its MIME type ("CacheInfo.plist"), so pages and images already fetched are served from disk
// after a restart. Once installed with enableMyURLCache(), every HTTP client and web view reads
// through it.
//
// Beyond a plain response cache: nothing marked "Cache-Control: no-store" (on the request or the
// response) is kept; a response marked "private" stays in memory only, never in the folder, which
// every user of the device shares; the files are capped at the disk capacity, the least recently
// used going first; and the index is written at every change, so a restart loses nothing.
// Safe to use from any thread.
class MyURLCache : public URLCache, public std::enable_shared_from_this<MyURLCache> {
public:
    static constexpr size_t kMemoryCapacity = 1048576;
    static constexpr uintmax_t kDiskCapacity = 20 * 1024 * 1024;

    // The single cache, made on first use with its folder "Caches/" in the data folder.
    static std::shared_ptr<MyURLCache> getInstance();
    // Forgets the single cache, uninstalling it first when it is the shared one (tests).
    static void resetInstance();

    // A cache over `folder` (created when missing), reading the index found there.
    explicit MyURLCache(std::filesystem::path folder, uintmax_t diskCapacity = kDiskCapacity);

    // Installs this cache as the shared one, keeping the one it replaces; nothing when it is already.
    void enableMyURLCache();
    // Puts the kept cache back, when this one is still the shared one.
    void disableMyURLCache();

    // From memory, else from the body file of the URL's index entry (then kept in memory again).
    // Requests of other schemes get what the URLCache base holds.
    std::shared_ptr<const CachedURLResponse> cachedResponseForRequest(const URLRequest& request) override;
    // Keeps the response in memory and its body on disk (see above); the newest response of a URL
    // replaces the older one in both places, so a response not kept on disk removes the URL's
    // earlier file entry. Requests of other schemes are not kept: they are never looked up here.
    void storeCachedResponse(std::shared_ptr<const CachedURLResponse> response, const URLRequest& request) override;
    // removeCachedResponseForRequest() and removeAllCachedResponses() (of the base) forget what is
    // in memory only: the files and the index stay, and the responses are served again from disk.

    // Writes the index atomically (or removes the file when the index is empty); false on failure.
    bool saveInfo();
    MyURLCacheInfo::Entries responsesInfo() const;
    const std::filesystem::path& folder() const { return folder_; }
    // Bytes of the body files in the folder.
    uintmax_t diskUsage() const;

    // True for "http", "https" and "ftp", the schemes this cache keeps files for.
    static bool isCachedScheme(const URLRequest& request);

private:
    struct BodyFile {
        uintmax_t size = 0;
        uint64_t lastUse = 0;
    };

    void loadLocked();
    void removeStrayFilesLocked();
    bool saveLocked();
    // Writes the body file when missing, making room first; false when it cannot be kept.
    bool keepBodyLocked(const std::string& name, const Bytes& body);
    // Removes the least recently used body files until `incoming` more bytes fit under the cap.
    void makeRoomLocked(uintmax_t incoming);
    void removeBodyLocked(std::string name);  // by value: callers pass names held by the maps it changes
    void removeUnreferencedLocked(const std::string& name);
    void touchLocked(const std::string& name);

    const std::filesystem::path folder_;
    const uintmax_t diskCapacity_;
    mutable std::mutex mutex_;
    MyURLCacheInfo::Entries responsesInfo_;
    std::map<std::string, BodyFile> bodyFiles_;
    uintmax_t diskUsage_ = 0;
    uint64_t useCounter_ = 0;
    std::shared_ptr<URLCache> defaultURLCache_;
};

}  // namespace quenta
