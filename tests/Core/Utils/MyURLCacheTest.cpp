/*
 * Runs a URL cache that keeps responses in memory and as files in a folder, together with the
 * plist index that maps each stored URL to its body file. The cache tests store through one
 * object, then drop its memory copies or open a second object on the same folder, so that what is
 * served next can only come from disk. Small helpers build requests and responses and read the
 * folder back. The last test hands text straight to the index parser, without a cache.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/MyURLCache.h"
#include "Core/Utils/MyURLCacheInfo.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHelloSha1 = "aaf4c61ddcc5e8a2dabede0f3b482cd9aea9434d";  // SHA-1 of "hello"

// With no cacheControl argument the header is left out altogether rather than set to an empty
// value.
URLRequest request(std::string url, std::string cacheControl = {}) {
    URLRequest r{std::move(url), {}};
    if (!cacheControl.empty()) r.headers.set("Cache-Control", std::move(cacheControl));
    return r;
}

// The response's url and text encoding stay unset, so a URL seen in a response rebuilt from disk
// was filled in by the cache.
std::shared_ptr<CachedURLResponse> response(const std::string& body, std::string mimeType = "text/html",
                                            std::string cacheControl = {}) {
    auto cached = std::make_shared<CachedURLResponse>();
    cached->response.mimeType = std::move(mimeType);
    cached->response.statusCode = 200;  // only the copy held in memory has it; files keep the body
    if (!cacheControl.empty()) cached->response.headers.set("Cache-Control", std::move(cacheControl));
    cached->data = toBytes(body);
    return cached;
}

// Reads in binary mode so that no line end is translated. A file that cannot be opened reads as an
// empty string.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives the tests a cache folder below home(). A cache that one test installs as the shared one
// would outlive it, since that slot is static, so the destructor clears it even when an ASSERT
// ends the test early.
class MyURLCacheTest : public test::ManualClockTest {
protected:
    MyURLCacheTest() : folder(home() / "Caches") {}
    ~MyURLCacheTest() override { URLCache::setSharedURLCache(nullptr); }

    // Each call builds a new cache over the same folder. It starts with nothing in memory, so a
    // second call acts as a restart; capacity limits the files only.
    std::shared_ptr<MyURLCache> open(uintmax_t capacity = MyURLCache::kDiskCapacity) {
        return std::make_shared<MyURLCache>(folder, capacity);
    }
    std::string bodyOf(MyURLCache& cache, const std::string& url) {
        const auto found = cache.cachedResponseForRequest(request(url));
        return found ? toString(found->data) : "<none>";
    }
    // Adds 1 for each name that has the form of a body file, which leaves the index out of the
    // count. The directory iterator throws if the folder is missing, so call this after a cache
    // has stored something.
    size_t bodyFileCount() const {
        size_t count = 0;
        for (const auto& file : fs::directory_iterator(folder)) count += MyURLCacheInfo::isBodyFileName(file.path().filename().string());
        return count;
    }

    fs::path folder;
};

TEST_F(MyURLCacheTest, KeepsBodiesAsSha1FilesWithAnIndexThatOutlivesTheProcess) {
    {
        // The inner block ends this cache's life, so everything served after it must come from the
        // files.
        auto cache = open();
        cache->storeCachedResponse(response("hello", "text/html"), request("http://example.test/a"));
        cache->storeCachedResponse(response("hello", "text/plain"), request("https://example.test/b"));
        EXPECT_EQ(readText(folder / kHelloSha1), "hello");
        EXPECT_EQ(bodyFileCount(), 1u);  // identical bodies share one file
        const auto info = cache->responsesInfo();
        ASSERT_EQ(info.size(), 2u);
        // The MIME type belongs to the URL, not to the body: both entries name one file but keep
        // their own type.
        EXPECT_EQ(info.at("http://example.test/a"), (MyURLCacheInfo::Entry{kHelloSha1, "text/html"}));
        EXPECT_EQ(info.at("https://example.test/b"), (MyURLCacheInfo::Entry{kHelloSha1, "text/plain"}));
        // The index is on disk already, without a call to saveInfo().
        EXPECT_EQ(MyURLCacheInfo::parse(readText(folder / "CacheInfo.plist")), info);
    }
    // Forty letters a have the form of a body-file name, so only the lack of an index entry marks
    // this file as left over.
    std::ofstream(folder / std::string(40, 'a')) << "left by a crash";
    // Temporary files of writes that a crash cut short (of a body and of the index).
    const fs::path halfBody = folder / ".tmp-77-1";
    const fs::path halfIndex = folder / ".tmp-77-2";
    std::ofstream(halfBody) << "half a body";
    std::ofstream(halfIndex) << "half an index";
    auto restarted = open();
    const auto served = restarted->cachedResponseForRequest(request("https://example.test/b"));
    ASSERT_NE(served, nullptr);
    EXPECT_EQ(toString(served->data), "hello");
    // An index entry holds just a file name and a MIME type. The URL therefore comes from the
    // lookup and the length from the body, 5 bytes for "hello"; the text encoding is not kept.
    EXPECT_EQ(served->response.url, "https://example.test/b");
    EXPECT_EQ(served->response.mimeType, "text/plain");
    EXPECT_EQ(served->response.expectedContentLength, 5);
    EXPECT_FALSE(served->response.textEncodingName.has_value());
    EXPECT_FALSE(fs::exists(folder / std::string(40, 'a')));  // a body file no entry names
    EXPECT_FALSE(fs::exists(halfBody));
    EXPECT_FALSE(fs::exists(halfIndex));
}

TEST_F(MyURLCacheTest, OnlyWebSchemesAreKeptAndLookedUp) {
    auto cache = open();
    const struct {
        const char* url;
        bool kept;
    } cases[] = {
        {"http://example.test/1", true}, {"HTTPS://example.test/2", true}, {"ftp://example.test/3", true},
        {"file:///etc/hosts", false},    {"data:text/plain,hi", false},    {"no scheme at all", false},
    };
    for (const auto& c : cases) {
        // The URL is part of the body, so the three kept bodies differ and make three files
        // instead of sharing one.
        cache->storeCachedResponse(response(std::string("body of ") + c.url), request(c.url));
        EXPECT_EQ(cache->responsesInfo().count(c.url), c.kept ? 1u : 0u) << c.url;
        EXPECT_EQ(cache->cachedResponseForRequest(request(c.url)) != nullptr, c.kept) << c.url;
    }
    EXPECT_EQ(bodyFileCount(), 3u);
}

TEST_F(MyURLCacheTest, ForgettingTheMemoryCopyServesTheFileAgain) {
    auto cache = open();
    cache->storeCachedResponse(response("hello"), request("http://example.test/a"));
    cache->storeCachedResponse(response("world"), request("http://example.test/b"));
    // Status 200 exists only in the memory copy, so it tells which copy was served: 200 is memory,
    // 0 is a response rebuilt from its file.
    EXPECT_EQ(cache->cachedResponseForRequest(request("http://example.test/a"))->response.statusCode, 200);

    // Both remove calls drop memory copies only; the file and its index entry stay, and the next
    // lookup reads them.
    cache->removeCachedResponseForRequest(request("http://example.test/a"));
    const auto fromFile = cache->cachedResponseForRequest(request("http://example.test/a"));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->response.statusCode, 0);  // rebuilt from the file
    EXPECT_EQ(toString(fromFile->data), "hello");

    cache->removeAllCachedResponses();
    EXPECT_EQ(cache->currentMemoryUsage(), 0u);
    EXPECT_EQ(bodyOf(*cache, "http://example.test/b"), "world");
    EXPECT_EQ(bodyOf(*cache, "http://example.test/unknown"), "<none>");
}

TEST_F(MyURLCacheTest, HonoursNoStoreAndKeepsPrivateResponsesOutOfTheSharedFolder) {
    auto cache = open();
    const std::string url = "https://example.test/me";
    // Stored first so that the private response has a file and an index entry to displace.
    cache->storeCachedResponse(response("public"), request(url));
    ASSERT_EQ(bodyOf(*cache, url), "public");

    // A private answer replaces it, in memory only.
    cache->storeCachedResponse(response("mine", "text/html", "max-age=60, Private"), request(url));
    // "Private" comes second in the header and with a capital, so directives have to be told apart
    // at the commas and compared without regard to case.
    EXPECT_EQ(bodyOf(*cache, url), "mine");
    EXPECT_EQ(cache->responsesInfo().count(url), 0u);
    EXPECT_EQ(bodyFileCount(), 0u);
    // When the last entry goes, the index file is removed too instead of staying behind empty.
    EXPECT_FALSE(fs::exists(folder / "CacheInfo.plist"));
    cache->removeAllCachedResponses();
    // With the memory copy dropped nothing is left; the older public body must not come back from
    // disk.
    EXPECT_EQ(bodyOf(*cache, url), "<none>");

    // "no-store" on the response or on the request keeps nothing and drops the older copy.
    cache->storeCachedResponse(response("public"), request(url));
    cache->storeCachedResponse(response("secret", "text/html", "no-store"), request(url));
    EXPECT_EQ(bodyOf(*cache, url), "<none>");
    cache->storeCachedResponse(response("public"), request(url));
    // Here the directive is on the request, again behind another one, and the response itself
    // carries no header.
    cache->storeCachedResponse(response("secret"), request(url, "no-cache, no-store"));
    EXPECT_EQ(bodyOf(*cache, url), "<none>");
    EXPECT_EQ(bodyFileCount(), 0u);
    // A new cache on the same folder finds nothing either, so the older copy is gone from disk and
    // not just from memory.
    EXPECT_EQ(bodyOf(*open(), url), "<none>");
}

TEST_F(MyURLCacheTest, FilesStayUnderTheCapLeastRecentlyUsedGoingFirst) {
    auto cache = open(100);
    // Each body takes 40 bytes: two make 80 and fit under the cap of 100, a third would make 120,
    // so one has to go.
    const std::string a(40, 'a'), b(40, 'b'), c(40, 'c');
    cache->storeCachedResponse(response(a), request("http://t/a"));
    cache->storeCachedResponse(response(b), request("http://t/b"));
    // Clears memory so that the next lookup has to go to a's file, and that read must refresh a's
    // place in the order.
    cache->removeAllCachedResponses();
    EXPECT_EQ(bodyOf(*cache, "http://t/a"), a);  // a is now more recent than b
    // Evicts b, the least recently used, and leaves a and c with 80 bytes.
    cache->storeCachedResponse(response(c), request("http://t/c"));
    EXPECT_LE(cache->diskUsage(), 100u);
    EXPECT_EQ(bodyFileCount(), 2u);
    const auto info = cache->responsesInfo();
    EXPECT_EQ(info.count("http://t/a"), 1u);
    EXPECT_EQ(info.count("http://t/b"), 0u);
    EXPECT_EQ(info.count("http://t/c"), 1u);

    // Too big for the folder: kept in memory only, and the URL's older file entry goes.
    cache->storeCachedResponse(response(std::string(101, 'x')), request("http://t/a"));
    // 101 bytes exceed the whole cap of 100, so no eviction could make room. The old entry must
    // still go, or a later lookup from disk would serve the outdated body.
    EXPECT_EQ(cache->responsesInfo().count("http://t/a"), 0u);
    EXPECT_EQ(bodyOf(*cache, "http://t/a"), std::string(101, 'x'));
    // a's 40-byte file went with its entry, so only c's 40 bytes remain.
    EXPECT_EQ(cache->diskUsage(), 40u);

    // A smaller cap at the next start trims what is there.
    EXPECT_EQ(open(10)->diskUsage(), 0u);
    EXPECT_EQ(bodyFileCount(), 0u);
}

TEST_F(MyURLCacheTest, ANewBodyReplacesTheOldFileUnlessAnotherUrlStillUsesIt) {
    auto cache = open();
    cache->storeCachedResponse(response("hello"), request("http://t/a"));
    cache->storeCachedResponse(response("hello"), request("http://t/b"));
    // b still names the "hello" file, so replacing a's body must not delete it.
    cache->storeCachedResponse(response("v2"), request("http://t/a"));
    EXPECT_TRUE(fs::exists(folder / kHelloSha1));
    // Now no entry names "hello" and its file goes, while both URLs share the single "v2" file.
    cache->storeCachedResponse(response("v2"), request("http://t/b"));
    EXPECT_FALSE(fs::exists(folder / kHelloSha1));
    EXPECT_EQ(bodyFileCount(), 1u);
    cache->removeAllCachedResponses();
    EXPECT_EQ(bodyOf(*cache, "http://t/b"), "v2");
}

TEST_F(MyURLCacheTest, ThreadsMayStoreAndLookUpAtOnce) {
    auto cache = open(2000);
    std::vector<std::thread> threads;
    // Four threads go through the same 25 URLs from different starts: t = 3, i = 5 gives 26 % 25 =
    // 1. The 160 bodies all differ and hold 100 to 139 bytes, so at most 20 fit under 2000 and
    // eviction runs alongside the stores.
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                const std::string url = "http://t/" + std::to_string((t * 7 + i) % 25);
                cache->storeCachedResponse(response(std::string(100 + i, char('a' + t))), request(url));
                cache->cachedResponseForRequest(request(url));
                if (i % 10 == 0) cache->removeAllCachedResponses();
            }
        });
    }
    // The checks below need a cache at rest, so every thread is joined first.
    for (auto& thread : threads) thread.join();
    EXPECT_LE(cache->diskUsage(), 2000u);
    // No entry may outlive its file, and the index on disk must match the one in memory, as the
    // reopened cache shows.
    for (const auto& [url, entry] : cache->responsesInfo()) EXPECT_TRUE(fs::exists(folder / entry.filename)) << url;
    EXPECT_EQ(open(2000)->responsesInfo(), cache->responsesInfo());
}

TEST_F(MyURLCacheTest, InstallsItselfAsTheSharedCacheAndPutsTheOldOneBack) {
    auto original = URLCache::sharedURLCache();
    auto cache = MyURLCache::getInstance();
    EXPECT_EQ(cache, MyURLCache::getInstance());
    EXPECT_EQ(cache->folder(), folder);
    // If the second call remembered the current shared cache, that would be this cache itself, and
    // disabling would put it back instead of the original.
    cache->enableMyURLCache();
    cache->enableMyURLCache();  // the first kept cache stays kept
    EXPECT_EQ(URLCache::sharedURLCache(), cache);
    cache->disableMyURLCache();
    EXPECT_EQ(URLCache::sharedURLCache(), original);

    auto other = std::make_shared<URLCache>(1024);
    cache->enableMyURLCache();
    URLCache::setSharedURLCache(other);
    cache->disableMyURLCache();  // another cache is installed: nothing changes
    EXPECT_EQ(URLCache::sharedURLCache(), other);
}

TEST(MyURLCacheInfoTest, ReadsBackWhatItWritesAndNothingFromBrokenOrHostileFiles) {
    const std::string sha(40, 'f');
    // The first URL needs & and < escaped in XML; the second has text outside ASCII and an empty
    // MIME type, which must read back as empty.
    const MyURLCacheInfo::Entries entries = {
        {"http://t/q?a=1&b=<2>", {sha, "text/html"}},
        {"https://t/图片", {std::string(40, '0'), ""}},
    };
    EXPECT_EQ(MyURLCacheInfo::parse(MyURLCacheInfo::serialize(entries)), entries);
    EXPECT_TRUE(MyURLCacheInfo::parse(MyURLCacheInfo::serialize({})).empty());

    // Pastes its arguments in without escaping, so that a case can put a broken entity or a bad
    // file name into the text.
    const auto entry = [](const std::string& url, const std::string& file) {
        return "<key>" + url + "</key><dict><key>filename</key><string>" + file +
               "</string><key>MIMEType</key><string>image/png</string></dict>";
    };
    const std::string wrapped = "<?xml version=\"1.0\"?><!-- note --><plist version=\"1.0\"><dict>";
    // A well-formed file loses just the entries whose file name is not 40 lower-case hex digits,
    // while malformed text yields no entries at all. "cut short" ends inside the file name: 113
    // characters come before it, so 7 of its 40 remain. The length given for "binary" keeps its
    // leading zero byte.
    const struct {
        const char* name;
        std::string text;
        size_t expected;
    } cases[] = {
        {"good", wrapped + entry("http://a", sha) + "</dict></plist>", 1},
        {"escape out of the folder", wrapped + entry("http://a", "../../etc/passwd") + entry("http://b", sha) + "</dict></plist>", 1},
        {"upper-case name", wrapped + entry("http://a", std::string(40, 'F')) + "</dict></plist>", 0},
        {"cut short", (wrapped + entry("http://a", sha)).substr(0, 120), 0},
        {"bad entity", wrapped + entry("http://a&bogus;", sha) + "</dict></plist>", 0},
        {"not a dictionary", wrapped + "<array/></plist>", 0},
        {"trailing garbage", wrapped + entry("http://a", sha) + "</dict></plist><x>", 0},
        {"empty", "", 0},
        {"binary", std::string("\0\xff<<<&#x110000;", 12), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MyURLCacheInfo::parse(c.text).size(), c.expected) << c.name;
}

}  // namespace
}  // namespace quenta
