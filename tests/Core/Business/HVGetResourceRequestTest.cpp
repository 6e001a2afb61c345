/*
 * Checks HVGetResourceRequest, which fetches a resource by id and tells a delegate about bytes,
 * progress or failure. Each test records what the delegate hears in a Heard, runs the main loop
 * until an outcome arrives, then lets background work settle to make sure no second one follows.
 * The requests share one ResourceManager, which the fixture rebuilds over its own session for
 * every test. Joined fetches, failures, delegate changes during the work, cache paths and late
 * answers are covered.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/HVGetResourceRequest.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/DataLocations.h"
#include "tests/Core/Network/Resources/ResourceFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

// What one delegate heard, on the main loop.
struct Heard {
    std::vector<Bytes> data;
    std::vector<std::string> errors;
    std::vector<int32_t> progress;
    // Bytes and errors both end a request, so each counts as an outcome; progress does not. A
    // request that reports properly leaves exactly 1 here.
    size_t outcomes() const { return data.size() + errors.size(); }
};

// The callbacks hold a reference to heard, so the Heard has to outlive any call to the delegate.
// The tests declare it before the delegate for that reason.
std::shared_ptr<NSGetResourceDelegate> recordingDelegate(Heard& heard) {
    auto delegate = std::make_shared<NSGetResourceDelegate>();
    delegate->onResponse = [&heard](const Bytes& data) { heard.data.push_back(data); };
    delegate->onError = [&heard](const std::string& text) { heard.errors.push_back(text); };
    delegate->onProgress = [&heard](int32_t percentage) { heard.progress.push_back(percentage); };
    return delegate;
}

// The shared resource manager over the fixture's signed-in session.
class HVGetResourceRequestTest : public ResourceTest {
protected:
    HVGetResourceRequestTest() {
        // The session is set before the reset, so an instance made afterwards finds this test's
        // session and not an earlier one.
        ResourceManager::setSession(session);
        ResourceManager::resetInstance();
    }
    ~HVGetResourceRequestTest() override {
        // Running work may still use the manager, so it is finished first; then the instance goes,
        // and the session last.
        settleBackgroundWork();
        ResourceManager::resetInstance();
        ResourceManager::setSession(nullptr);
    }
};

TEST_F(HVGetResourceRequestTest, TwoFetchesOfOneIdSendOneCommandAndBothHearBytesAndProgress) {
    const Bytes picture = patterned(2 * 1024 * 1024);
    desk.store().put("shared", {std::make_shared<const Bytes>(picture), "image/png", std::nullopt});
    Heard first, second;
    auto firstDelegate = recordingDelegate(first);
    auto secondDelegate = recordingDelegate(second);
    auto one = std::make_shared<HVGetResourceRequest>("shared", "1");
    auto two = std::make_shared<HVGetResourceRequest>("shared", "1");
    one->setDelegate(firstDelegate);
    two->setDelegate(secondDelegate);
    one->startAsyn();
    // Started before the loop has run, while the first fetch is still open, so the second can join
    // it. The single 8102 frame checked below proves that it did.
    two->startAsyn();
    ASSERT_TRUE(loop().runUntil([&] { return first.outcomes() == 1 && second.outcomes() == 1; }));
    settleBackgroundWork();
    for (const Heard* heard : {&first, &second}) {
        EXPECT_EQ(heard->data, std::vector<Bytes>{picture});
        EXPECT_TRUE(heard->errors.empty());
        EXPECT_FALSE(heard->progress.empty());
    }
    // Equal lists mean both delegates heard the same percentages in the same order, not merely
    // some progress each.
    EXPECT_EQ(first.progress, second.progress);
    EXPECT_EQ(framesOf(8102), 1u);
    EXPECT_EQ(one->getData(), picture);
    EXPECT_EQ(one->getStatus(), 0);
}

TEST_F(HVGetResourceRequestTest, FailuresReachTheDelegateOnceWithTheirText) {
    struct Case {
        std::string id;
        // Null where the wording is not fixed by the test; the error heard must then still match
        // the request's own description.
        const char* text;
    };
    for (const Case& c : {Case{"", "无效资源id"}, Case{"missing", nullptr}}) {
        SCOPED_TRACE(c.id);
        Heard heard;
        auto delegate = recordingDelegate(heard);
        auto request = std::make_shared<HVGetResourceRequest>(c.id, "1");
        request->setDelegate(delegate);
        request->startAsyn();
        ASSERT_TRUE(loop().runUntil([&] { return heard.outcomes() == 1; }));
        settleBackgroundWork();
        // Counted again after settling: the wait above stops at the first outcome and would not
        // notice a second.
        EXPECT_EQ(heard.outcomes(), 1u);
        EXPECT_TRUE(heard.data.empty());
        if (c.text) {
            EXPECT_EQ(heard.errors.front(), c.text);
        }
        EXPECT_EQ(request->getStatus(), -1);
        EXPECT_EQ(request->getDescr(), heard.errors.front());
        EXPECT_FALSE(request->getData());
    }
}

// The owner changes the delegate on the main loop (a picture control let go, another taking the
// request) while the work hands on a failure on its own thread: each outcome reaches exactly one
// of the delegates set, and setting one never races with the handing on.
TEST_F(HVGetResourceRequestTest, TheDelegateMayBeChangedWhileAnOutcomeIsHandedOn) {
    constexpr size_t kRequests = 20;
    Heard one, other;
    auto first = recordingDelegate(one);
    auto second = recordingDelegate(other);
    for (size_t i = 0; i < kRequests; ++i) {
        // An empty id fails with a known text, which gives a quick outcome to hand on in every
        // round.
        auto request = std::make_shared<HVGetResourceRequest>("", "1");
        request->setDelegate(first);
        request->startAsyn();
        // The owner changes its mind over and over while the work runs and a while after.
        bool useFirst = false;
        // The counter stays at 0 while the request is running, so the swapping goes on for as long
        // as the work takes, and then for 200 more rounds to cover an outcome still on its way to
        // the loop.
        for (int after = 0; after < 200; after += request->isFinished() ? 1 : 0) {
            request->setDelegate(useFirst ? first : second);
            useFirst = !useFirst;
        }
    }
    ASSERT_TRUE(loop().runUntil([&] { return one.outcomes() + other.outcomes() == kRequests; }));
    settleBackgroundWork();
    // Delivers whatever is still queued on the loop, so a duplicate would push the sum above 20 in
    // the check that follows.
    loop().runPending();
    EXPECT_EQ(one.outcomes() + other.outcomes(), kRequests);
    for (const Heard* heard : {&one, &other}) {
        for (const auto& text : heard->errors) EXPECT_EQ(text, "无效资源id");
    }
}

TEST_F(HVGetResourceRequestTest, AnIdThatNamesAPathStaysInsideTheCache) {
    desk.store().put("../../x", {std::make_shared<const Bytes>(Bytes{7}), "image/png", std::nullopt});
    Heard heard;
    auto delegate = recordingDelegate(heard);
    auto request = std::make_shared<HVGetResourceRequest>("../../x", "1");
    request->setDelegate(delegate);
    request->startAsyn();
    ASSERT_TRUE(loop().runUntil([&] { return heard.outcomes() == 1; }));
    settleBackgroundWork();
    EXPECT_EQ(heard.data, std::vector<Bytes>{Bytes{7}});
    // The path of the cache folder as seen from home. The closing slash keeps a sibling folder
    // whose name merely begins with "res" from matching.
    const std::string cache = std::filesystem::relative(DataLocations::documents() / "res", home()).string() + "/";
    for (const std::string& file : filesInHome()) {
        // Narrows the files to those that could come from this fetch: an "x" in the path and a
        // .png ending, from the image/png type.
        if (file.find("x") == std::string::npos || file.find(".png") == std::string::npos) continue;
        // A match at position 0 means the path starts with the cache folder; the next check rules
        // out climbing back out of it further along.
        EXPECT_EQ(file.rfind(cache, 0), 0u) << file;
        EXPECT_EQ(file.find("/../"), std::string::npos) << file;
    }
}

TEST_F(HVGetResourceRequestTest, AFetchThatTimedOutStillFillsTheCacheAndTellsTheDelegateOnce) {
    // The service answers 30 seconds after the request arrives.
    service::ServiceReply reply;
    reply.body = {{"stateCode", 0}, {"stateDesc", ""}};
    reply.attachment = std::make_shared<const Bytes>(Bytes{4, 2});
    service.on(8102, service::Script::delayed(30s, service::Script::answer(reply)));
    Heard heard;
    auto delegate = recordingDelegate(heard);
    auto request = std::make_shared<HVGetResourceRequest>("late", "0");
    request->setDelegate(delegate);
    // Posted beforehand because startSync blocks until it returns. Moving the test clock by 10
    // seconds while it waits is what makes its limit run out.
    loop().post([&] { advance(10s); });
    request->startSync(10s);
    EXPECT_EQ(request->getStatus(), -1);
    EXPECT_EQ(request->getDescr(), "timeout");

    // The service counts its 30 seconds from the arrival of the request, so the clock may move on
    // only once the frame is there.
    ASSERT_TRUE(loop().runUntil([&] { return framesOf(8102) == 1; }));
    advance(30s);
    ASSERT_TRUE(loop().runUntil([&] { return request->getData().has_value(); }));
    settleBackgroundWork();
    // The late bytes fill the request and the cache file, but the delegate has already had its one
    // outcome, the timeout, and hears nothing more.
    EXPECT_EQ(heard.errors, std::vector<std::string>{"timeout"});
    EXPECT_TRUE(heard.data.empty());
    EXPECT_TRUE(CoreUtils::fileIsExist(CoreUtils::getHeaderFileNameWithResID("late")));
}

}  // namespace
}  // namespace quenta::test
