/*
 * Keeps URL responses in two layers: the base class in memory, and body files with one index in a
 * folder. A lookup tries memory, then the index and its file, and puts what it finds back into
 * memory. A store writes the body, updates the index entry, drops the URL's earlier body if no
 * other URL uses it, and saves the index. One mutex guards the index, the body table, the byte
 * total and the use counter; methods ending in Locked expect it to be held.
 */
#include "Core/Utils/MyURLCache.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

#include <openssl/evp.h>

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/PrivateFolder.h"
#include "Platform/Foundation/ProcessState.h"

namespace quenta {

namespace {

// A larger index is treated like an absent one: no entries are loaded, and the body files in the
// folder are then removed as strays.
constexpr uintmax_t kMaxIndexFileBytes = 16 * 1024 * 1024;

std::mutex sharedCacheMutex;
std::shared_ptr<MyURLCache>& instance() {
    static std::shared_ptr<MyURLCache> cache;
    return cache;
}

// SHA-1 gives 20 bytes, hence 40 characters. The "%02x" keeps leading zeros (7 becomes "07"), and
// its lower-case digits are what isBodyFileName() requires; any other form would be dropped when
// the index is next read.
std::string sha1Hex(const Bytes& data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha1(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::optional<Bytes> readFileUpTo(const std::filesystem::path& path, uintmax_t limit) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > limit) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    Bytes data(size);
    // A file that became shorter since its size was taken fails here instead of giving a partly
    // filled buffer.
    if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) return std::nullopt;
    return data;
}

}  // namespace

std::shared_ptr<MyURLCache> MyURLCache::getInstance() {
    std::lock_guard lock(sharedCacheMutex);
    if (!instance()) {
        instance() = std::make_shared<MyURLCache>(DataLocations::home() / "Caches");
        // The address of the static pointer is the key, and it stays the same when the cache is
        // made again after a reset.
        ProcessState::addReset(&instance(), [] { resetInstance(); });
    }
    return instance();
}

void MyURLCache::resetInstance() {
    std::shared_ptr<MyURLCache> previous;
    {
        std::lock_guard lock(sharedCacheMutex);
        // The pointer is taken out under the lock, but the cache is uninstalled after its release,
        // so disableMyURLCache() takes the cache's own mutex without this one being held.
        previous.swap(instance());
    }
    if (previous) previous->disableMyURLCache();
}

MyURLCache::MyURLCache(std::filesystem::path folder, uintmax_t diskCapacity)
    : URLCache(kMemoryCapacity), folder_(std::move(folder)), diskCapacity_(diskCapacity) {
    PrivateFolder::make(folder_);
    std::lock_guard lock(mutex_);
    loadLocked();
}

bool MyURLCache::isCachedScheme(const URLRequest& request) {
    const std::string scheme = request.scheme();
    return scheme == "http" || scheme == "https" || scheme == "ftp";
}

void MyURLCache::enableMyURLCache() {
    // Needs a cache owned by a shared_ptr; on any other object shared_from_this() throws.
    auto self = shared_from_this();
    std::lock_guard lock(mutex_);
    auto current = sharedURLCache();
    // Without this return a second call would keep the cache as its own predecessor: it would hold
    // itself alive, and disabling it would put it straight back.
    if (current == self) return;
    defaultURLCache_ = std::move(current);
    setSharedURLCache(self);
}

void MyURLCache::disableMyURLCache() {
    std::lock_guard lock(mutex_);
    // If another cache has been installed since, it stays in place.
    if (sharedURLCache().get() != this) return;
    setSharedURLCache(defaultURLCache_);
}

std::shared_ptr<const CachedURLResponse> MyURLCache::cachedResponseForRequest(const URLRequest& request) {
    if (!isCachedScheme(request)) return URLCache::cachedResponseForRequest(request);
    // A memory hit returns before touchLocked(), so it does not change the body file's place in
    // the removal order.
    if (auto held = URLCache::cachedResponseForRequest(request)) return held;
    std::unique_lock lock(mutex_);
    const auto entry = responsesInfo_.find(request.url);
    if (entry == responsesInfo_.end()) return nullptr;
    auto body = readFileUpTo(folder_ / entry->second.filename, diskCapacity_);
    if (!body) return nullptr;
    auto cached = std::make_shared<CachedURLResponse>();
    cached->response.url = request.url;
    cached->response.mimeType = entry->second.mimeType;
    cached->response.expectedContentLength = static_cast<int64_t>(body->size());
    cached->data = std::move(*body);
    touchLocked(entry->second.filename);
    lock.unlock();
    // Calls the base method on purpose: the override would hash the body and save the index again
    // for data that just came from disk.
    URLCache::storeCachedResponse(cached, request);
    return cached;
}

void MyURLCache::storeCachedResponse(std::shared_ptr<const CachedURLResponse> response, const URLRequest& request) {
    if (!response || !isCachedScheme(request)) return;
    URLCache::storeCachedResponse(response, request);
    const bool onDisk = !forbidsStorage(request, *response) && !response->data.empty() &&
                        !response->response.headers.cacheControlHas("private");
    std::lock_guard lock(mutex_);
    const std::string name = onDisk ? sha1Hex(response->data) : std::string();
    const bool kept = onDisk && keepBodyLocked(name, response->data);
    // Looked up only after keepBodyLocked(), because making room there can erase index entries,
    // this URL's included, and an iterator taken earlier would then dangle.
    const auto previous = responsesInfo_.find(request.url);
    const std::string previousName = previous == responsesInfo_.end() ? std::string() : previous->second.filename;
    if (!kept && previous == responsesInfo_.end()) return;
    if (kept) {
        responsesInfo_[request.url] = {name, response->response.mimeType};
    } else {
        responsesInfo_.erase(previous);
    }
    // Another URL may still name the old file: if A and B share a body and A gets a new one, the
    // file stays for B.
    if (!previousName.empty() && previousName != name) removeUnreferencedLocked(previousName);
    saveLocked();
}

bool MyURLCache::saveInfo() {
    std::lock_guard lock(mutex_);
    return saveLocked();
}

MyURLCacheInfo::Entries MyURLCache::responsesInfo() const {
    std::lock_guard lock(mutex_);
    return responsesInfo_;
}

uintmax_t MyURLCache::diskUsage() const {
    std::lock_guard lock(mutex_);
    return diskUsage_;
}

void MyURLCache::loadLocked() {
    const auto text = readFileUpTo(folder_ / MyURLCacheInfo::kFileName, kMaxIndexFileBytes);
    if (text) responsesInfo_ = MyURLCacheInfo::parse(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    // Keep the entries whose body file is there; order the files by their time for recency.
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> byTime;
    for (auto entry = responsesInfo_.begin(); entry != responsesInfo_.end();) {
        const std::string& name = entry->second.filename;
        std::error_code error;
        // URLs that share a body file count it once: two entries naming one file of 300 bytes add
        // 300 to the usage, not 600.
        if (!bodyFiles_.count(name)) {
            const auto path = folder_ / name;
            const uintmax_t size = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
            const auto time = std::filesystem::last_write_time(path, error);
            // A path that is missing or not a regular file has size 0 here. Empty bodies are not
            // written by storeCachedResponse(), so dropping size 0 loses nothing.
            if (error || size == 0) {
                entry = responsesInfo_.erase(entry);
                continue;
            }
            bodyFiles_[name].size = size;
            diskUsage_ += size;
            byTime.emplace_back(time, name);
        }
        ++entry;
    }
    std::sort(byTime.begin(), byTime.end());
    // Oldest first: three files get 1, 2 and 3, and the next use gets 4, so files from earlier
    // runs go before those used in this one.
    for (const auto& [time, name] : byTime) bodyFiles_[name].lastUse = ++useCounter_;
    // Must follow the loop above, since a body file not yet in bodyFiles_ counts as a stray and is
    // deleted.
    removeStrayFilesLocked();
    if (diskUsage_ > diskCapacity_) {  // the cap was lowered since the files were written
        makeRoomLocked(0);
        saveLocked();
    }
}

// Body files that no entry names (left by a crash between a body and the index) and temporary
// files take room that the cap would not count. (A cache may be lost, so its files are written
// without a flush to the disk.)
void MyURLCache::removeStrayFilesLocked() {
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = file.path().filename().string();
        const bool unreferenced = MyURLCacheInfo::isBodyFileName(name) && !bodyFiles_.count(name);
        std::error_code ignored;
        if (AtomicFile::isTemporary(name) || unreferenced) std::filesystem::remove(file.path(), ignored);
    }
}

bool MyURLCache::saveLocked() {
    const auto path = folder_ / MyURLCacheInfo::kFileName;
    if (responsesInfo_.empty()) {
        std::error_code error;
        // Removing a file that is not there sets no error, so saving an empty index twice succeeds
        // both times.
        std::filesystem::remove(path, error);
        return !error;
    }
    const std::string text = MyURLCacheInfo::serialize(responsesInfo_);
    return AtomicFile::write(path, text, {.ownerOnly = true, .flushToDisk = false});
}

bool MyURLCache::keepBodyLocked(const std::string& name, const Bytes& body) {
    // The name is the hash of the content, so a known name means the same bytes are already on
    // disk and only the time of use changes.
    if (bodyFiles_.count(name)) {
        touchLocked(name);
        return true;
    }
    // Tested before making room; otherwise a body that can never fit would first empty the whole
    // folder.
    if (body.size() > diskCapacity_) return false;
    makeRoomLocked(body.size());
    if (!AtomicFile::write(folder_ / name, body, {.ownerOnly = true, .flushToDisk = false})) return false;
    bodyFiles_[name] = {body.size(), ++useCounter_};
    diskUsage_ += body.size();
    return true;
}

void MyURLCache::makeRoomLocked(uintmax_t incoming) {
    // With a cap of 100, 90 in use and 30 incoming, removing an oldest file of 25 leaves 65, and
    // 65 + 30 fits. The emptiness test also keeps min_element() from returning end(), which must
    // not be dereferenced.
    while (diskUsage_ + incoming > diskCapacity_ && !bodyFiles_.empty()) {
        const auto oldest = std::min_element(bodyFiles_.begin(), bodyFiles_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        removeBodyLocked(oldest->first);
    }
}

void MyURLCache::removeBodyLocked(std::string name) {
    const auto file = bodyFiles_.find(name);
    if (file != bodyFiles_.end()) {
        diskUsage_ -= file->second.size;
        bodyFiles_.erase(file);
    }
    std::error_code ignored;
    std::filesystem::remove(folder_ / name, ignored);
    // Every URL that shared the body loses its entry. This changes the index in memory only;
    // writing it out is left to the callers further up.
    std::erase_if(responsesInfo_, [&](const auto& entry) { return entry.second.filename == name; });
}

void MyURLCache::removeUnreferencedLocked(const std::string& name) {
    const bool referenced = std::any_of(responsesInfo_.begin(), responsesInfo_.end(),
                                        [&](const auto& entry) { return entry.second.filename == name; });
    if (!referenced) removeBodyLocked(name);
}

// Marks the file as just used, in memory and in its time on disk (recency across restarts).
void MyURLCache::touchLocked(const std::string& name) {
    const auto file = bodyFiles_.find(name);
    if (file == bodyFiles_.end()) return;
    file->second.lastUse = ++useCounter_;
    std::error_code ignored;
    std::filesystem::last_write_time(folder_ / name, std::filesystem::file_time_type::clock::now(), ignored);
}

}  // namespace quenta
