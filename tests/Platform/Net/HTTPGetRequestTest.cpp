/*
 * Runs asynchronous GET requests against a small local HTTP server and checks what reaches the
 * delegate and the cache. A helper starts each request with callbacks that write into a record
 * owned by the test, and the test then runs the main loop until that record holds an answer. The
 * server's own log of requests shows what really went over the network and when a client closed
 * its connection.
 */
#include "Platform/Net/HTTPGetRequest.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"
#include "tests/support/TinyHTTPServer.h"

namespace quenta::test {
namespace {

// What the delegate heard, on the main loop.
struct Heard {
    std::optional<CachedURLResponse> finished;
    std::optional<std::string> failed;
    std::vector<double> progress;
    // True for either outcome, so a wait ends on an unexpected failure too instead of running on.
    bool answered() const { return finished || failed; }
};

class HTTPGetRequestTest : public ManualClockTest {
protected:
    // The callbacks refer to `heard`, so it must outlive the request. The tests declare it first,
    // which destroys it last.
    std::shared_ptr<HTTPGetRequest> start(const std::string& url, Heard& heard,
                                          std::shared_ptr<URLCache> cache = nullptr) {
        auto request = std::make_shared<HTTPGetRequest>(url);
        HTTPGetRequest::Delegate delegate;
        delegate.requestFinished = [&heard](const CachedURLResponse& response) { heard.finished = response; };
        delegate.requestFailed = [&heard](const std::string& text) { heard.failed = text; };
        delegate.downloadProgress = [&heard](double fraction) { heard.progress.push_back(fraction); };
        request->setDelegate(std::move(delegate));
        request->setDownloadCache(std::move(cache));
        request->startAsynchronous();
        return request;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(web.port()) + path; }

    TinyHTTPServer web;
};

TEST_F(HTTPGetRequestTest, AnAnswerReachesTheDelegateAndTheCache) {
    web.answer("/a", std::string(100 * 1024, 'x'));
    auto cache = std::make_shared<URLCache>(URLCache::kDefaultMemoryCapacity);
    Heard heard;
    auto request = start(url("/a"), heard, cache);
    ASSERT_TRUE(loop().runUntil([&] { return heard.answered(); }));
    ASSERT_TRUE(heard.finished);
    EXPECT_EQ(heard.finished->data.size(), 100u * 1024);
    EXPECT_EQ(heard.finished->response.mimeType, "text/xml");
    ASSERT_FALSE(heard.progress.empty());
    // The number of progress calls is left open; only the last one must report the whole transfer.
    EXPECT_EQ(heard.progress.back(), 1.0);
    const auto cached = cache->cachedResponseForRequest(URLRequest{url("/a"), {}});
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->data, heard.finished->data);
    EXPECT_EQ(web.requests().front().method, "GET");
}

TEST_F(HTTPGetRequestTest, FailuresAreReportedOnceAndNothingIsCached) {
    web.answer("/missing", "no", 404);
    auto cache = std::make_shared<URLCache>(URLCache::kDefaultMemoryCapacity);
    // A refused answer tells its status; a transfer that got none tells 0.
    const std::vector<std::pair<std::string, int>> cases{
        {url("/missing"), 404},
        {"http://127.0.0.1:" + std::to_string(TinyHTTPServer::closedPort()) + "/", 0},
        {"file:///etc/hostname", 0},
        {"ftp://127.0.0.1/x", 0}};
    for (const auto& [address, status] : cases) {
        SCOPED_TRACE(address);
        Heard heard;
        auto request = start(address, heard, cache);
        ASSERT_TRUE(loop().runUntil([&] { return heard.answered(); }));
        EXPECT_TRUE(heard.failed);
        EXPECT_FALSE(heard.finished);
        EXPECT_EQ(request->responseStatusCode(), status);
        EXPECT_FALSE(cache->cachedResponseForRequest(URLRequest{address, {}}));
    }
    // The one request is for /missing. The closed port belongs to no server, and the file and ftp
    // addresses must fail without contacting this one.
    EXPECT_EQ(web.requests().size(), 1u);  // other schemes never left the process
}

TEST_F(HTTPGetRequestTest, ACancelledRequestTellsNothing) {
    Heard heard;
    auto request = start(url("/held"), heard);  // the server holds it open
    // Waits until the server has the request, so the cancel strikes a transfer under way and not
    // one still to be started.
    ASSERT_TRUE(loop().runUntil([&] { return !web.requests().empty(); }));
    request->clearDelegatesAndCancel();
    // The server seeing the connection close proves that the cancel ended the transfer itself, not
    // just the callbacks.
    ASSERT_TRUE(loop().runUntil([&] { return web.requests().front().closedByClient; }));
    // Gives a late callback the chance to arrive; checking straight away could pass before it did.
    settleBackgroundWork();
    EXPECT_FALSE(heard.answered());
}

}  // namespace
}  // namespace quenta::test
