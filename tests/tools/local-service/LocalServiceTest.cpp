#include "tools/local-service/LocalService.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"
#include "tests/tools/local-service/RawClient.h"
#include "tools/local-service/ServiceCodec.h"

using namespace std::chrono_literals;

namespace quenta::service {
namespace {

class LocalServiceTest : public test::ManualClockTest {
protected:
    explicit LocalServiceTest(ServiceSettings settings = {}) : service(loop(), settings) { service.start(); }
    void waitForFrames(size_t count) {
        ASSERT_TRUE(loop().runUntil([&] { return service.receivedCount() >= count; }));
    }
    // Whether `client` is served within `waitMillis` of real time: its heart-beat is echoed.
    bool served(RawClient& client, int waitMillis = 5000) {
        client.send({0, 0, 0, 0});
        bool heartBeat = false;
        for (int waited = 0; !heartBeat && !client.ended() && waited < waitMillis; waited += 10) {
            loop().runPending();
            client.next(&heartBeat, 10);
        }
        return heartBeat;
    }
    void waitForConnections(size_t count) {
        ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() == count; })) << count << " connections";
    }
    LocalService service;
};

TEST_F(LocalServiceTest, ScriptedCommandsAnswerAsTold) {
    service.on(1, Script::answer({{"stateCode", 0}, {"long", std::string(1000, 'z')}}));
    service.on(2, Script::answerState(803, "资源不存在"));
    service.on(3, Script::twice(Script::answerState(0, "")));
    service.on(4, Script::silent());
    service.on(5, Script::retire({{"stateCode", 0}}));
    RawClient client(service.port());
    ASSERT_TRUE(client.connected());

    client.request(11, 1);
    waitForFrames(1);
    auto reply = client.next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->seq, 11);
    EXPECT_EQ(reply->command, 1u);
    EXPECT_EQ(reply->msgAction, kActionReply);
    EXPECT_EQ(reply->ptclZip, 3);  // a long body goes out compressed
    EXPECT_EQ(reply->body["long"].get<std::string>().size(), 1000u);

    client.request(12, 2);
    waitForFrames(2);
    EXPECT_EQ(client.next()->body, (nlohmann::json{{"stateCode", 803}, {"stateDesc", "资源不存在"}}));

    client.request(13, 3);
    client.request(14, 4);
    client.request(15, 5);
    client.request(16, 777);  // no handler: a plain success
    waitForFrames(6);
    EXPECT_EQ(client.next()->seq, 13);
    EXPECT_EQ(client.next()->seq, 13);
    const auto retired = client.next();
    EXPECT_EQ(retired->seq, 15);
    EXPECT_EQ(retired->statusCode, 10);
    const auto fallback = client.next();
    EXPECT_EQ(fallback->seq, 16);
    EXPECT_EQ(fallback->body, (nlohmann::json{{"stateCode", 0}, {"stateDesc", ""}}));

    const auto log = service.receivedFrames();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1].packet.seq, 12);
    EXPECT_EQ(log[1].bytes.size(), log[1].bytes[3] + 4u);
}

TEST_F(LocalServiceTest, DelayedAnswersFollowTheRunLoopClock) {
    service.on(1, Script::delayed(5s, Script::answerState(0, "later")));
    RawClient client(service.port());
    const TimePoint start = clock().now();
    client.request(1, 1);
    waitForFrames(1);
    EXPECT_FALSE(client.next(nullptr, 50));
    advance(5s);
    const auto reply = client.next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body["stateDesc"], "later");
    EXPECT_EQ(service.receivedFrames()[0].time, start);
}

TEST_F(LocalServiceTest, HeartBeatsPushesAndClosing) {
    RawClient client(service.port());
    client.send({0, 0, 0, 0});
    waitForFrames(1);
    bool heartBeat = false;
    EXPECT_FALSE(client.next(&heartBeat));
    EXPECT_TRUE(heartBeat);
    EXPECT_TRUE(service.receivedFrames()[0].heartBeat);

    service.setHeartbeatEcho(false);
    client.send({0, 0, 0, 0});
    waitForFrames(2);
    service.push(5201, {{"n", 1}});
    heartBeat = false;
    const auto push = client.next(&heartBeat);
    EXPECT_FALSE(heartBeat);
    ASSERT_TRUE(push);
    EXPECT_EQ(push->msgAction, kActionPush);
    EXPECT_EQ(push->command, 5201u);

    // Half-closed: the client reads the end, and the service still hears it.
    ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() == 1; }));
    service.halfCloseConnections();
    EXPECT_FALSE(client.next());
    EXPECT_TRUE(client.ended());
    client.request(2, 9);
    waitForFrames(3);

    RawClient second(service.port());
    second.send({0, 0, 0, 0});
    waitForFrames(4);
    service.dropConnections();
    EXPECT_FALSE(second.next());
    EXPECT_TRUE(second.ended());
    EXPECT_TRUE(loop().runUntil([&] { return service.connectionCount() == 0; }));
}

TEST_F(LocalServiceTest, OversizedOrTruncatedInputDoesNotHurtTheService) {
    RawClient flooding(service.port());
    flooding.send({0xff, 0xff, 0xff, 0xff});
    EXPECT_FALSE(flooding.next());
    EXPECT_TRUE(flooding.ended());

    EXPECT_FALSE(ServiceCodec::decode(Bytes{0, 0, 0, 5, 'H'}));
    RawClient client(service.port());
    client.send({0, 0, 0, 0x1c, 'H', 'A', 'L', 'V', 0, 2, 0, 0, 1, 0, 7, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    waitForFrames(1);
    EXPECT_TRUE(service.receivedFrames()[0].packet.body.is_null());
    EXPECT_EQ(client.next()->seq, 7);
}

TEST_F(LocalServiceTest, AConnectionStopsReadingWhileItsFramesWaitForTheRunLoop) {
    service.on(9, Script::silent());
    RawClient client(service.port());
    ASSERT_EQ(::fcntl(client.fd(), F_SETFL, O_NONBLOCK), 0);
    ServicePacket packet;
    packet.command = 9;
    packet.attachment = std::make_shared<const Bytes>(64 * 1024, 1);
    const Bytes frame = ServiceCodec::encode(packet);
    // Writes the stream of frames up to `limit` bytes, or until the writer is held back for 300 ms.
    size_t written = 0;
    const auto writeUpTo = [&](size_t limit, bool runLoop) {
        while (written < limit) {
            if (runLoop) loop().runPending();
            const size_t at = written % frame.size();
            const ssize_t length = ::write(client.fd(), frame.data() + at, std::min(frame.size() - at, limit - written));
            if (length > 0) {
                written += static_cast<size_t>(length);
                continue;
            }
            ASSERT_EQ(errno, EAGAIN);
            pollfd writable{client.fd(), POLLOUT, 0};
            if (::poll(&writable, 1, runLoop ? 10 : 300) == 0 && !runLoop) return;
        }
    };
    // The run loop does not run: the service reads about a mebibyte, then leaves the rest in the
    // sockets' buffers, and the writer is held back long before 64 MiB.
    writeUpTo(64 * 1024 * 1024, false);
    EXPECT_LT(written, 32 * 1024 * 1024u);

    // Once the loop catches up the service reads on: every frame arrives.
    const size_t frames = (written + frame.size() - 1) / frame.size();
    writeUpTo(frames * frame.size(), true);
    waitForFrames(frames);
    EXPECT_EQ(service.receivedCount(), frames);
}

class LimitedServiceTest : public LocalServiceTest {
protected:
    static ServiceSettings limits() {
        ServiceSettings settings;
        settings.idleTimeout = 60s;
        settings.maxConnections = 2;
        settings.logFrames = 3;
        settings.logBytes = 300;
        return settings;
    }
    LimitedServiceTest() : LocalServiceTest(limits()) {}
};

TEST_F(LimitedServiceTest, AConnectionSilentForTheIdleTimeOutIsClosed) {
    RawClient client(service.port());
    waitForConnections(1);
    advance(59s);
    ASSERT_TRUE(served(client));  // heard at 59 s: the time-out counts from here
    advance(59s);
    loop().runPending();
    EXPECT_EQ(service.connectionCount(), 1u);
    advance(1s);
    waitForConnections(0);
    EXPECT_FALSE(client.next());
    EXPECT_TRUE(client.ended());
}

TEST_F(LimitedServiceTest, ConnectionsBeyondTheCapAreClosedAtOnce) {
    auto first = std::make_unique<RawClient>(service.port());
    RawClient second(service.port());
    ASSERT_TRUE(served(*first));
    ASSERT_TRUE(served(second));
    RawClient third(service.port());
    EXPECT_FALSE(third.next());
    EXPECT_TRUE(third.ended());
    EXPECT_EQ(service.connectionCount(), 2u);

    first.reset();
    waitForConnections(1);
    RawClient fourth(service.port());
    EXPECT_TRUE(served(fourth));
}

TEST_F(LimitedServiceTest, TheLogKeepsTheLastFramesWithinItsCaps) {
    RawClient client(service.port());
    const auto loggedSeqs = [&] {
        std::vector<uint16_t> seqs;
        for (const auto& frame : service.receivedFrames()) seqs.push_back(frame.packet.seq);
        return seqs;
    };
    for (uint16_t seq = 1; seq <= 5; ++seq) client.request(seq, 9);
    waitForFrames(5);
    EXPECT_EQ(loggedSeqs(), (std::vector<uint16_t>{3, 4, 5}));  // three frames at most

    // 300 bytes at most: frames of 38 and 247 bytes.
    client.request(6, 9, {{"text", std::string(200, 'x')}});
    waitForFrames(6);
    EXPECT_EQ(loggedSeqs(), (std::vector<uint16_t>{5, 6}));
    client.request(7, 9, {{"text", std::string(200, 'y')}});
    waitForFrames(7);
    EXPECT_EQ(loggedSeqs(), std::vector<uint16_t>{7});

    // The newest frame is kept whatever its size.
    ServicePacket large;
    large.seq = 8;
    large.command = 8101;
    large.attachment = std::make_shared<const Bytes>(400, 1);
    client.send(ServiceCodec::encode(large));
    waitForFrames(8);
    EXPECT_EQ(loggedSeqs(), std::vector<uint16_t>{8});
    EXPECT_EQ(service.receivedCount(), 8u);
}

// Descriptors of this process, all taken while it lives (and given back at its end).
class DescriptorsTaken {
public:
    DescriptorsTaken() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        size_t open = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++open;
        lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, open + 64);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) taken_.push_back(fd);
    }
    ~DescriptorsTaken() { giveBack(); }
    // Gives back one descriptor.
    void release() {
        ::close(taken_.back());
        taken_.pop_back();
    }
    void giveBack() {
        for (const int fd : taken_) ::close(fd);
        taken_.clear();
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

TEST_F(LocalServiceTest, OutOfDescriptorsAcceptingWaitsForTheClockInsteadOfSpinning) {
    // A client served first (which also lets a sanitizer's checks of these calls finish while it
    // still has descriptors of its own).
    RawClient first(service.port());
    ASSERT_TRUE(served(first));

    DescriptorsTaken descriptors;
    descriptors.release();
    RawClient waiting(service.port());  // takes the one descriptor left: the service cannot accept it
    ASSERT_TRUE(waiting.connected());
    EXPECT_FALSE(served(waiting, 300));

    // Descriptors come back, but accepting waits for its retry on the service's clock (a loop
    // retrying at once would have accepted by now).
    descriptors.giveBack();
    EXPECT_FALSE(served(waiting, 300));
    advance(1s);
    EXPECT_TRUE(served(waiting));
    RawClient later(service.port());
    EXPECT_TRUE(served(later));
    EXPECT_TRUE(served(first));
}

// A connection accepted just before the stop used to leave the acceptor re-armed on its closed
// descriptor, failing at once forever, so the stop never returned (ctest's time-out catches it).
TEST_F(LocalServiceTest, StoppingWhileClientsKeepConnectingReturns) {
    for (int round = 0; round < 20; ++round) {
        LocalService stopping(loop());
        const uint16_t port = stopping.start();
        std::atomic<bool> done{false};
        std::thread connecting([&] {
            std::deque<std::unique_ptr<RawClient>> open;  // the last few stay open, for the service to count
            while (!done) {
                open.push_back(std::make_unique<RawClient>(port));
                if (open.size() > 4) open.pop_front();
            }
        });
        const bool accepted = loop().runUntil([&] { return stopping.connectionCount() > 0; });
        stopping.stop();
        done = true;
        connecting.join();
        ASSERT_TRUE(accepted);
    }
}

}  // namespace
}  // namespace quenta::service
