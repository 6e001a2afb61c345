/*
 * Runs a resource manager against a local service in the same process and checks downloads,
 * uploads, description queries, progress reports and teardown. A test first fills the service's
 * store or scripts its answers, then calls the manager with a recording callback and pumps the
 * main loop until the outcome holds an event. Long waits are crossed with advance(), so a timeout
 * can be checked one second before and exactly when it falls due. Traffic is judged by the frames
 * the service received: 3105 is the bind, 8101 an upload and 8102 a download. Failures are
 * compared as "domain/reason" strings, and comparing the whole event list also catches a callback
 * that was answered twice.
 */
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/ResendTable.h"
#include "Core/Network/Resources/HVUpLoadListenerWeakRef.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolPostResource.h"
#include "Core/Protocol/QueryResourceInfo.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "tests/Core/Network/Resources/ResourceFixture.h"

using namespace std::chrono_literals;

namespace quenta::test {
namespace {

namespace fs = std::filesystem;
using service::ResourceStore;
namespace Script = service::Script;

// A file that cannot be opened gives nullopt, so a missing file never compares equal to an
// expected empty one. The stream buffer iterators copy raw bytes, including those that formatted
// reading would skip as whitespace.
std::optional<Bytes> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Passing nullopt as the type describes an upload without one, which the test of the size limit
// relies on.
HVResourceInfo resource(std::string id, std::optional<std::string> mime = "image/png",
                        std::optional<std::string> name = std::nullopt) {
    HVResourceInfo info;
    info.setResID(std::move(id));
    info.setResMimeType(std::move(mime));
    info.setResName(std::move(name));
    return info;
}

// Collects upload progress on the main loop.
struct ProgressRecorder : NSUploadResourceListener {
    // Kept in order of arrival, so a test can check both that the values never fall and that the
    // last one is 100.
    std::vector<int> percentages;
    void onProgress(int percentage) override { percentages.push_back(percentage); }
};

using ResourceManagerTest = ResourceTest;

TEST_F(ResourceManagerTest, DownloadBindsThenStoresEachTypeUnderItsName) {
    // The three pictures hold different bytes, so the content of a cached file tells which stored
    // id was asked for: type "0" must fetch "pic_96" and type "2" must fetch "pic_200".
    desk.store().put("pic", {std::make_shared<const Bytes>(Bytes{1, 1, 1}), "image/png", std::nullopt});
    desk.store().put("pic_96", {std::make_shared<const Bytes>(Bytes{9, 6}), "image/png", std::nullopt});
    desk.store().put("pic_200", {std::make_shared<const Bytes>(Bytes{2, 0, 0}), "image/png", std::nullopt});
    desk.store().put("doc", {std::make_shared<const Bytes>(Bytes{7, 7, 7, 7}), "application/pdf", std::string("plan.pdf")});
    // Must carry the same name and type as the stored "doc", because the expected cache path is
    // computed from it.
    HVResourceInfo docInfo = resource("doc", "application/pdf", "plan.pdf");
    struct Case {
        std::string id;
        std::optional<std::string> type;
        fs::path expectedFile;
        Bytes expected;
    };
    const Case cases[] = {
        {"pic", "1", CoreUtils::getNormalImgWithResID("pic"), {1, 1, 1}},
        {"pic", "0", CoreUtils::getHeaderFileNameWithResID("pic"), {9, 6}},
        {"pic", "2", CoreUtils::getMsgImgWithResID("pic"), {2, 0, 0}},
        {"doc", std::nullopt, CoreUtils::getDocFileNameWithResInfo(docInfo), {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + c.type.value_or("none"));
        auto outcome = std::make_shared<Outcome>();
        manager->getImgWithResID(c.id, c.type, recordingCallback(outcome));
        waitFor(outcome);
        EXPECT_EQ(outcome->events, std::vector<std::string>{"reply"});
        EXPECT_EQ(readFile(c.expectedFile), c.expected);
    }
    // Four downloads share one bind: the clock does not move between them, so the idle close never
    // comes in between.
    EXPECT_EQ(desk.bindCount(), 1u);
    EXPECT_EQ(framesOf(3105), 1u);
}

TEST_F(ResourceManagerTest, TwoDownloadsOfOneIdSendOneRequestAndAnswerBoth) {
    desk.store().put("shared", {std::make_shared<const Bytes>(Bytes{4, 2}), "image/png", std::nullopt});
    auto first = std::make_shared<Outcome>();
    auto second = std::make_shared<Outcome>();
    manager->getImgWithResID("shared", "1", recordingCallback(first));
    // Called before the loop has run again, so the first download is still under way and this
    // caller joins it.
    manager->getImgWithResID("shared", "1", recordingCallback(second));
    EXPECT_TRUE(manager->isInDownloading("shared"));
    waitFor(first);
    waitFor(second);
    EXPECT_EQ(first->events, std::vector<std::string>{"reply"});
    EXPECT_EQ(second->events, std::vector<std::string>{"reply"});
    // Compares pointers: both callers receive the very same packet object, not two equal ones.
    EXPECT_EQ(first->packet, second->packet);
    EXPECT_EQ(framesOf(8102), 1u);
    EXPECT_FALSE(manager->isInDownloading("shared"));
}

TEST_F(ResourceManagerTest, NamesFromTheServiceNeverLeaveTheCache) {
    // The later request for type "0" of this id is answered too, although no smaller picture is
    // put into the store separately here.
    desk.store().upload("../x", {std::make_shared<const Bytes>(Bytes{1}), "image/png", std::nullopt});
    desk.store().put("../../y", {std::make_shared<const Bytes>(Bytes{2}), "text/plain", std::string("../../z.txt")});
    for (auto [id, type] : {std::pair<std::string, std::string>{"../x", "1"}, {"../x", "0"}, {"../../y", ""}}) {
        auto outcome = std::make_shared<Outcome>();
        manager->getImgWithResID(id, type, recordingCallback(outcome));
        waitFor(outcome);
        EXPECT_EQ(outcome->events, std::vector<std::string>{"reply"}) << id;
    }
    // Checks the content only. The path comes from the helper whose result is in question, so the
    // location is checked separately below.
    EXPECT_EQ(readFile(CoreUtils::getNormalImgWithResID("../x")), Bytes{1});
    // The closing slash matters for the prefix test: without it a sibling folder such as "res2"
    // would also count as inside the cache.
    const std::string cache = fs::relative(DataLocations::documents() / "res", home()).string() + "/";
    size_t cached = 0;
    for (const std::string& file : filesInHome()) {
        // Selects the three files these downloads leave by the last part of their names, wherever
        // below the home folder they ended up. The name "../../z.txt" is expected to end as z.txt.
        if (file.find("x.png") == std::string::npos && file.find("x_96.png") == std::string::npos &&
            file.find("z.txt") == std::string::npos) {
            continue;
        }
        ++cached;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(file.rfind(cache, 0), 0u) << file;
        // A path may begin with the cache folder and still climb out of it, which the prefix test
        // alone would miss.
        EXPECT_EQ(file.find("/../"), std::string::npos) << file;
    }
    // Without the count the loop would pass when no file matched, for instance if one had been
    // written above the home folder, where filesInHome() does not look.
    EXPECT_EQ(cached, 3u);
}

TEST_F(ResourceManagerTest, UploadOfTheLimitArrivesWholeAndOneByteMoreIsRefused) {
    auto recorder = std::make_shared<ProgressRecorder>();
    auto holder = std::make_shared<HVUpLoadListenerWeakRef>();
    // The holder is given a bare pointer, which carries no ownership, so the recorder has to stay
    // alive until the listener is unregistered at the end.
    holder->setDelegate(recorder.get());
    manager->registerUploadingListener("big", holder);
    // Exactly the limit, which must still be accepted. The refused upload below is one byte
    // longer.
    const Bytes file = patterned(ResourceManager::kMaxUploadSize);
    auto outcome = std::make_shared<Outcome>();
    manager->uploadImgWithData(file, resource("big", std::nullopt, "big.bin"), recordingCallback(outcome));
    waitFor(outcome);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"reply"});
    const auto stored = desk.store().find("big");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(*stored->data == file);
    EXPECT_EQ(stored->mimeType, "image/png");  // the type of an upload without one
    // The reply and the last progress step reach the loop separately, so having the reply does not
    // mean that 100 has been recorded. The sort check accepts repeated values but no step
    // backwards.
    ASSERT_TRUE(loop().runUntil([&] { return !recorder->percentages.empty() && recorder->percentages.back() == 100; }));
    EXPECT_TRUE(std::is_sorted(recorder->percentages.begin(), recorder->percentages.end()));

    // Taken after the accepted upload has finished, so that the comparison below covers just the
    // two refused ones: both must fail locally, without a frame.
    const size_t framesBefore = service.receivedCount();
    auto refused = std::make_shared<Outcome>();
    manager->uploadImgWithData(patterned(ResourceManager::kMaxUploadSize + 1), resource("bigger"), recordingCallback(refused));
    waitFor(refused);
    EXPECT_EQ(refused->events, std::vector<std::string>{"上传文件/文件大小超过限制(20M)"});
    auto empty = std::make_shared<Outcome>();
    manager->uploadImgWithData(Bytes{}, resource("none"), recordingCallback(empty));
    waitFor(empty);
    EXPECT_EQ(empty->events, std::vector<std::string>{"upLoadImg/无效资源"});
    // Lets work already queued on the loop run before the frames are counted, so that a send
    // merely delayed would show.
    loop().runPending();
    EXPECT_EQ(service.receivedCount(), framesBefore);

    // The same id again: the service already holds it (801), still a success.
    auto again = std::make_shared<Outcome>();
    manager->uploadImgWithData(Bytes{1, 2, 3}, resource("big"), recordingCallback(again));
    waitFor(again);
    EXPECT_EQ(again->events, std::vector<std::string>{"reply"});
    manager->unregisterUploadingListener("big", holder);
}

TEST_F(ResourceManagerTest, UploadTimeOutGrowsWithThePackedSize) {
    // The service takes the upload and never answers, so the timeout is what ends each request.
    service.on(8101, Script::silent());
    // The bytes a packed upload of these fields adds to its file.
    ProtocolPostResource probe;
    // The overhead holds for the real uploads only if the other fields pack to the same length:
    // the same session id and type, and a resource id of two characters like "T1" to "T3".
    probe.setSessionID("session-1");
    probe.setResID("T0");
    probe.setMimeType("image/png");
    probe.setResData(Bytes{0});
    ASSERT_FALSE(probe.packFailure());
    // The probe carries one byte of data, which is taken off again to leave the overhead alone.
    const size_t overhead = probe.packingData().size() - 1;
    struct Case {
        size_t packed;
        std::chrono::seconds timeout;
    };
    int n = 1;
    // The sizes sit on the steps. The timeouts fit 120 seconds for each whole 204800 packed bytes:
    // 409599 / 204800 gives 1, so 120 s; 409600 gives 2, so 240 s; 614400 gives 3, so 360 s. One
    // byte less than 409600 therefore halves the time.
    for (const Case c : {Case{409599, 120s}, Case{409600, 240s}, Case{614400, 360s}}) {
        SCOPED_TRACE(c.packed);
        auto outcome = std::make_shared<Outcome>();
        manager->uploadImgWithData(patterned(c.packed - overhead), resource("T" + std::to_string(n++)), recordingCallback(outcome));
        const size_t frames = framesOf(8101);
        // The clock must stand still until the frame has arrived. Advancing earlier would run out
        // the 30-second wait for the bind instead of the timeout of the upload.
        ASSERT_TRUE(loop().runUntil([&] { return framesOf(8101) > frames; }));
        // One second short of the timeout nothing may have been reported; the last second must
        // bring the failure.
        advance(c.timeout - 1s);
        loop().runPending();
        EXPECT_TRUE(outcome->events.empty());
        advance(1s);
        waitFor(outcome);
        EXPECT_EQ(outcome->events, std::vector<std::string>{"socket/timeout"});
        // Confirms the overhead arithmetic: if the frame had another size, the case would not be
        // testing the boundary it names.
        EXPECT_EQ(service.receivedFrames().back().bytes.size(), c.packed);
    }
}

TEST_F(ResourceManagerTest, WorkWithoutBindOrSessionFails) {
    // Queued while unbound: fails when the 30-second wait ends.
    service.on(3105, Script::silent());
    auto queued = std::make_shared<Outcome>();
    manager->uploadImgWithData(Bytes{1}, resource("q"), recordingCallback(queued));
    // Makes sure the bind attempt is under way before time moves, so the 29 + 1 seconds below
    // measure its whole wait.
    ASSERT_TRUE(loop().runUntil([&] { return framesOf(3105) == 1; }));
    advance(29s);
    loop().runPending();
    EXPECT_TRUE(queued->events.empty());
    advance(1s);
    waitFor(queued);
    EXPECT_EQ(queued->events, std::vector<std::string>{"socket/timeout"});

    // Offline and unbound: fails at once.
    session->setOnline(false);
    auto offline = std::make_shared<Outcome>();
    manager->uploadImgWithData(Bytes{1}, resource("o"), recordingCallback(offline));
    // No advance() here: the failure has to arrive with the clock standing still.
    waitFor(offline);
    EXPECT_EQ(offline->events, std::vector<std::string>{"socket/timeout"});

    // No session: the description query and requests built on a bound connection fail at once.
    session->setSessionId(std::nullopt);
    auto info = std::make_shared<Outcome>();
    manager->getResouceInfo("q", recordingCallback(info));
    waitFor(info);
    EXPECT_EQ(info->events, std::vector<std::string>{"socket/null sessionid"});
    auto direct = std::make_shared<Outcome>();
    // Unlike getImgWithResID, which queues the work and reports "socket/timeout" when no session
    // allows a bind, this call reports the missing session itself.
    manager->getRessourceWithResID("q", "1", recordingCallback(direct));
    waitFor(direct);
    EXPECT_EQ(direct->events, std::vector<std::string>{"socket/null sessionid"});
}

// Traces two overlapping waits. The first download is queued at 0 s and its wake-up falls due at
// 30 s, but the work stays undrained while the second is queued, also at 30 s. Draining then must
// fail the first alone; the second has its own wait and fails at 60 s. Were a wake-up to fail
// whatever is queued when it runs, the second would fail 30 seconds early.
TEST_F(ResourceManagerTest, WorkQueuedAfterAWakeUpWaitsForItsOwnBindAttempt) {
    // Background work runs only when drained, so the first wake-up's work runs after the second
    // download was queued.
    struct Deterministic {
        Deterministic() { Dispatch::setDeterministic(true); }
        // Runs even when the test ends early. Draining comes first, so leftover work is finished
        // before the mode is switched back for later tests.
        ~Deterministic() {
            Dispatch::drain();
            Dispatch::setDeterministic(false);
        }
    } deterministic;
    // With no network no bind can succeed, so each attempt ends through its wait.
    session->setReachable(false);
    auto first = std::make_shared<Outcome>();
    manager->getImgWithResID("first", "1", recordingCallback(first));
    advance(30s);
    auto second = std::make_shared<Outcome>();
    manager->getImgWithResID("second", "1", recordingCallback(second));
    Dispatch::drain();
    EXPECT_EQ(first->events, std::vector<std::string>{"socket/timeout"});
    EXPECT_TRUE(second->events.empty());
    advance(30s);
    Dispatch::drain();
    EXPECT_EQ(second->events, std::vector<std::string>{"socket/timeout"});
}

TEST_F(ResourceManagerTest, BindWithoutSessionSendsNothingAndWakesTheWorkAtOnce) {
    session->setSessionId(std::nullopt);
    auto outcome = std::make_shared<Outcome>();
    manager->getImgWithResID("r", "1", recordingCallback(outcome));
    waitFor(outcome);
    // The reason reads "timeout" although the clock never moved: work woken without a bind is
    // reported this way whether the wait ran out or no attempt could be made.
    EXPECT_EQ(outcome->events, std::vector<std::string>{"socket/timeout"});
    EXPECT_EQ(framesOf(3105), 0u);
}

// Each case binds anew after the idle close; the earlier case's 30-second wake-up, whose work may
// run late on the global queue, must not fail the work of the next one.
TEST_F(ResourceManagerTest, BadDownloadRepliesFailOnceAndLeaveNoFile) {
    struct Case {
        const char* name;
        service::ServiceReply reply;
        std::string expected;
    };
    // Three ways to fail: no attachment and no size, 50 bytes where 100 were announced, and a
    // refusal that still carries 10 bytes. The last shows that the state code decides, since an
    // attachment alone must not leave a file.
    service::ServiceReply missing;
    missing.body = {{"stateCode", 0}, {"resourceInfo", {{"resourceId", "bad"}}}};
    service::ServiceReply shorter;
    shorter.body = {{"stateCode", 0}, {"resourceInfo", {{"resourceId", "bad"}, {"size", 100}}}};
    shorter.attachment = std::make_shared<const Bytes>(50, 1);
    service::ServiceReply refused;
    refused.body = {{"stateCode", 5}, {"stateDesc", "没有权限"}};
    refused.attachment = std::make_shared<const Bytes>(10, 1);
    for (const Case& c : {Case{"missing", missing, "socket/文件不完整"}, Case{"shorter", shorter, "socket/文件不完整"},
                          Case{"refused", refused, "socket/没有权限"}}) {
        SCOPED_TRACE(c.name);
        service.on(8102, Script::answer(c.reply));
        auto outcome = std::make_shared<Outcome>();
        manager->getImgWithResID("bad", "1", recordingCallback(outcome));
        waitFor(outcome);
        // Goes past the 120-second idle close, so the next case starts unbound, and gives timers
        // left from this one the chance to report a second time.
        advance(200s);
        loop().runPending();
        EXPECT_EQ(outcome->events, std::vector<std::string>{c.expected});
        EXPECT_FALSE(fs::exists(CoreUtils::getNormalImgWithResID("bad")));
    }
}

TEST_F(ResourceManagerTest, FailedUploadsReachTheCallerOnce) {
    service.on(8101, Script::answerState(7, "空间已满"));
    auto refused = std::make_shared<Outcome>();
    manager->uploadImgWithData(Bytes{1, 2}, resource("u"), recordingCallback(refused));
    waitFor(refused);
    // The description the service sends with a non-zero state becomes the reason of the error.
    EXPECT_EQ(refused->events, std::vector<std::string>{"socket/空间已满"});

    // The connection closed while the upload awaits its reply.
    service.on(8101, Script::silent());
    auto dropped = std::make_shared<Outcome>();
    manager->uploadImgWithData(patterned(4 * 1024 * 1024), resource("v"), recordingCallback(dropped));
    // Two frames, because the refused upload above already sent one. The connection may be dropped
    // only once this one has arrived, or the request would not yet be awaiting a reply.
    ASSERT_TRUE(loop().runUntil([&] { return framesOf(8101) == 2; }));
    service.dropConnections();
    waitFor(dropped);
    // Time passing after the drop must add no further event for the same upload.
    advance(400s);
    loop().runPending();
    EXPECT_EQ(dropped->events, std::vector<std::string>{"socket/连接已关闭."});
}

TEST_F(ResourceManagerTest, DescriptionQueryTravelsOnTheMainConnection) {
    desk.store().put("known", {std::make_shared<const Bytes>(Bytes(12, 3)), "text/plain", std::string("a.txt")});
    auto main = MessageManager::getInstance();
    // Opened before any resource work, so that the service numbers this connection 1, the number
    // the session is added under below.
    ASSERT_TRUE(main->openConnection("", service.port()));
    ASSERT_TRUE(loop().runUntil([&] { return main->isConnected() && service.connectionCount() == 1; }));
    // The session as the sign-in on the main connection (the service's first) leaves it.
    sessions.addSession("session-1", "13912345678", sessionKey, 1);
    // An unknown id still counts as a reply: its state 803 reaches the caller inside the packet,
    // whereas a download answered with a non-zero state ends as an error.
    for (auto [id, code] : {std::pair<std::string, uint32_t>{"known", 0}, {"unknown", 803}}) {
        auto outcome = std::make_shared<Outcome>();
        manager->getResouceInfo(id, recordingCallback(outcome));
        waitFor(outcome);
        ASSERT_EQ(outcome->events, std::vector<std::string>{"reply"});
        auto reply = std::dynamic_pointer_cast<QueryResourceInfo>(outcome->packet);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->stateCode(), code);
    }
    // No bind and no second connection: the query went out without the resource connection being
    // opened.
    EXPECT_EQ(framesOf(3105), 0u);
    EXPECT_EQ(service.connectionCount(), 1u);
}

TEST_F(ResourceManagerTest, SignOutClosesTheResourceConnectionAndFailsWhatItAwaited) {
    service.on(8102, Script::silent());
    auto pending = std::make_shared<Outcome>();
    manager->getImgWithResID("slow", "1", recordingCallback(pending));
    // The request has to be at the service before the sign-out, so that there is a reply
    // outstanding for the close to fail.
    ASSERT_TRUE(loop().runUntil([&] { return framesOf(8102) == 1; }));
    ASSERT_TRUE(manager->maintainer()->isBinded());
    const size_t framesBefore = service.receivedCount();

    SessionManager::getInstance()->logout();
    // What the sign-out leaves behind on the main connection.
    session->setSessionId(std::nullopt);
    session->setOnline(false);
    // Checked before the loop runs again, so logout() itself must have unbound the resource
    // connection. The actual close is seen by the service a little later.
    EXPECT_FALSE(manager->maintainer()->isBinded());
    // At once, long before the idle close.
    ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() == 0; }));
    waitFor(pending);
    EXPECT_EQ(pending->events, std::vector<std::string>{"socket/连接已关闭."});

    auto after = std::make_shared<Outcome>();
    manager->getImgWithResID("next", "1", recordingCallback(after));
    waitFor(after);
    // Outlasts the 30-second bind wait and the idle close. Neither may report to the earlier
    // callback again or send a frame.
    advance(200s);
    loop().runPending();
    EXPECT_EQ(after->events, std::vector<std::string>{"socket/timeout"});
    EXPECT_EQ(pending->events.size(), 1u);
    EXPECT_EQ(service.receivedCount(), framesBefore);
    // The session manager is shared through getInstance(), so it is reset to keep this sign-out
    // from reaching later tests.
    SessionManager::resetInstance();
}

TEST_F(ResourceManagerTest, RequestsPendingWhenTheManagerGoesAwayFailOnce) {
    // An upload, a download and a second caller joined on it; the manager goes away once `sent`.
    auto expectEachFailsOnce = [&](const std::function<bool()>& sent) {
        // Each scenario needs a manager of its own, because the previous run has destroyed the one
        // before it.
        manager = ResourceManager::create(session);
        std::vector<std::shared_ptr<Outcome>> outcomes(3);
        for (auto& outcome : outcomes) outcome = std::make_shared<Outcome>();
        manager->uploadImgWithData(Bytes{1, 2, 3}, resource("up"), recordingCallback(outcomes[0]));
        manager->getImgWithResID("down", "1", recordingCallback(outcomes[1]));
        manager->getImgWithResID("down", "1", recordingCallback(outcomes[2]));
        ASSERT_TRUE(loop().runUntil(sent));
        // Drops the test's reference while all three callers still wait. They must hear of the
        // closing even though nobody holds the manager for them.
        manager.reset();
        for (const auto& outcome : outcomes) waitFor(outcome);
        advance(400s);
        settleBackgroundWork();
        for (const auto& outcome : outcomes) EXPECT_EQ(outcome->events, std::vector<std::string>{"socket/连接已关闭."});
    };
    {
        SCOPED_TRACE("awaiting the replies");
        service.on(8101, Script::silent());
        service.on(8102, Script::silent());
        // Three calls but two frames: the second download joined the first.
        expectEachFailsOnce([&] { return framesOf(8101) == 1 && framesOf(8102) == 1; });
    }
    {
        SCOPED_TRACE("awaiting the bind");
        // The first scenario has bound already, so the count is taken here and exactly one more
        // bind is awaited. Neither the upload nor the download has been sent at that point.
        const size_t binds = framesOf(3105);
        service.on(3105, Script::silent());
        expectEachFailsOnce([&] { return framesOf(3105) == binds + 1; });
    }
}

TEST_F(ResourceManagerTest, DownloadFromAnotherThreadNeverWaitsForTheMainLoop) {
    desk.store().put("pic", {std::make_shared<const Bytes>(Bytes{5, 6}), "image/png", std::nullopt});
    auto outcome = std::make_shared<Outcome>();
    // The main loop runs nothing until the call has returned.
    std::thread([&] { manager->getImgWithResID("pic", "1", recordingCallback(outcome)); }).join();
    waitFor(outcome);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"reply"});
}

TEST_F(ResourceManagerTest, ProgressCallbacksMayStartAndStopTransfers) {
    // A download whose first progress step starts another download.
    desk.store().put("big", {std::make_shared<const Bytes>(patterned(2 * 1024 * 1024)), "image/png", std::nullopt});
    desk.store().put("small", {std::make_shared<const Bytes>(Bytes{1}), "image/png", std::nullopt});
    auto big = std::make_shared<Outcome>();
    auto small = std::make_shared<Outcome>();
    auto record = recordingCallback(big);
    auto startedSmall = std::make_shared<std::atomic<bool>>(false);
    // Forwards errors and the reply to the recording callback, but replaces its progress handler
    // with one that calls back into the manager while a transfer is being reported.
    auto starting = std::make_shared<MessageManagerDelegate>(
        big, [record](const Error& error, const std::any&) { record->onError(error); },
        [record](const std::shared_ptr<ProtocolBase>& packet, const std::any&) { record->onResponse(packet); },
        [weak = std::weak_ptr<ResourceManager>(manager), startedSmall, small](float, const std::any&) {
            auto self = weak.lock();
            if (self && !startedSmall->exchange(true)) self->getImgWithResID("small", "1", recordingCallback(small));
        },
        std::any());
    manager->getImgWithResID("big", "1", starting);
    waitFor(big);
    waitFor(small);
    EXPECT_EQ(big->events, std::vector<std::string>{"reply"});
    EXPECT_EQ(small->events, std::vector<std::string>{"reply"});

    // An upload listener that stops listening at its first progress step.
    struct StopsAtFirstStep : NSUploadResourceListener {
        std::weak_ptr<ResourceManager> manager;
        // Weak for the same reason: a listener owning itself would never be freed. It needs the
        // shared pointer because unregistering takes the one that was registered.
        std::weak_ptr<StopsAtFirstStep> self;
        int steps = 0;
        void onProgress(int) override {
            ++steps;
            // Removes the listener while the manager is in the middle of notifying it, so the
            // notification must cope with its listeners changing.
            if (auto owner = manager.lock()) owner->unregisterUploadingListener("up", self.lock());
        }
    };
    auto listener = std::make_shared<StopsAtFirstStep>();
    listener->manager = manager;
    listener->self = listener;
    manager->registerUploadingListener("up", listener);
    auto upload = std::make_shared<Outcome>();
    manager->uploadImgWithData(patterned(2 * 1024 * 1024), resource("up"), recordingCallback(upload));
    waitFor(upload);
    EXPECT_EQ(upload->events, std::vector<std::string>{"reply"});
    // One step and no more, although the upload ran on to its reply after the listener had left.
    EXPECT_EQ(listener->steps, 1);
}

}  // namespace
}  // namespace quenta::test
