#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Sequencer.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/AsyncSocket.h"
#include "tests/support/SlowBuildFactor.h"
#include "tests/support/TestEnvironment.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ServiceCodec.h"

using namespace std::chrono_literals;

namespace quenta {
namespace {

using service::LocalService;
namespace Script = service::Script;

constexpr uint32_t kSilent = 5101;
constexpr uint32_t kAnswered = 5102;

// What reached the delegates, collected on the main loop. Shared with the callbacks, so a callback
// that comes late never touches a finished test.
struct Outcomes {
    struct Outcome {
        uint16_t seq;
        std::string what;  // "reply" or the error text
        int64_t atSeconds;
    };
    std::vector<Outcome> list;
    std::vector<float> progress;

    size_t count(uint16_t seq) const {
        return std::count_if(list.begin(), list.end(), [&](const Outcome& outcome) { return outcome.seq == seq; });
    }
};

// Counts the pushes handed to it on the main loop; each waits until the gate opens.
class GatedPushCounter : public PushHandler {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void dispatchMessage(const std::shared_ptr<ProtocolBase>&) override {
        {
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [&] { return open_; });
        }
        Dispatch::async_main([count = count_] { ++*count; });
    }
    size_t count() const { return *count_; }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::shared_ptr<size_t> count_ = std::make_shared<size_t>(0);
};

struct AtEnd {
    std::function<void()> run;
    ~AtEnd() { run(); }
};

// `count` small pushes back to back, as one run of bytes.
Bytes floodOfPushes(size_t count) {
    service::ServicePacket push;
    push.msgAction = service::kActionPush;
    push.command = 5201;
    push.body = {{"n", 1}};
    const Bytes one = service::ServiceCodec::encode(push);
    Bytes flood;
    flood.reserve(one.size() * count);
    for (size_t i = 0; i < count; ++i) flood.insert(flood.end(), one.begin(), one.end());
    return flood;
}

class MessageManagerTest : public test::ManualClockTest, public PushHandler, public ResourceDownloadHandler {
protected:
    MessageManagerTest() {
        Sequencer::resetInstance();
        service.start();
        service.on(kSilent, Script::silent());
        NotificationCenter::defaultCenter().addObserver(this, "", [this](const Notification& notification) {
            const auto* object = std::any_cast<MessageManager*>(&notification.object());
            if (!object || *object != manager.get() || notification.name() == MessageManager::kHeartbeatNotification) return;
            events.push_back(notification.name() + (notification.userInfo().count("err") ? " err" : ""));
        });
    }

    ~MessageManagerTest() override {
        // No socket event may outlive the test's main loop: detach, then wait for any decoding step
        // or delivery that still holds the manager to let go of it.
        manager->disconnectSocket();
        std::weak_ptr<MessageManager> last = manager;
        manager.reset();
        while (!last.expired()) std::this_thread::yield();
        service.stop();
        Sequencer::resetInstance();
    }

    void connect() {
        ASSERT_TRUE(manager->openConnection("not used", service.port()));
        ASSERT_TRUE(loop().runUntil([&] { return connectedAtBothEnds(*manager); }));
    }
    // The client's connect completes once the kernel holds the connection, which may be before
    // the service has accepted it; what the service sends before then reaches no one.
    bool connectedAtBothEnds(const MessageManager& connection) const {
        return connection.isConnected() && service.connectionCount() == 1;
    }
    int64_t seconds() const { return toMillis(RunLoop::main().clock().now() - start) / 1000; }
    void advanceTo(int64_t second) { advance(std::chrono::seconds(second - seconds())); }
    void waitForFrames(size_t count) {
        ASSERT_TRUE(loop().runUntil([&] { return service.receivedCount() >= count; })) << "frames " << count;
    }
    void waitForOutcomes(size_t count) {
        ASSERT_TRUE(loop().runUntil([&] { return outcomes->list.size() >= count; })) << "outcomes " << count;
    }

    static std::shared_ptr<ProtocolBase> request(uint32_t command, nlohmann::json body = {{"n", 1}},
                                                 std::optional<Bytes> attachment = std::nullopt) {
        auto message = std::make_shared<ProtocolBase>();
        message->packageHeader().msgAction = 1;
        message->packageHeader().ptclModelType = command;
        message->setBody(std::move(body));
        message->setAttachData(std::move(attachment));
        message->pack();
        return message;
    }
    std::shared_ptr<MessageManagerDelegate> delegate(uint16_t seq) {
        auto collected = outcomes;
        auto clockNow = [clock = loop().sharedClock(), begin = start] { return toMillis(clock->now() - begin) / 1000; };
        return std::make_shared<MessageManagerDelegate>(
            collected,
            [collected, seq, clockNow](const Error& error, const std::any&) {
                EXPECT_EQ(error.domain, "socket");
                Dispatch::async_main([collected, seq, text = error.description, at = clockNow()] {
                    collected->list.push_back({seq, text, at});
                });
            },
            [collected, seq, clockNow](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
                EXPECT_EQ(packet->getHeaderSeq(), seq);
                Dispatch::async_main([collected, seq, at = clockNow()] { collected->list.push_back({seq, "reply", at}); });
            },
            [collected](float percentage, const std::any&) { collected->progress.push_back(percentage); }, std::any());
    }
    // Sends `message` as the request numbered `seq`: the shared sequencer is set to hand that
    // number out next, so that a test can name its requests (and reuse a number) by their numbers.
    void sendAs(uint16_t seq, const std::shared_ptr<ProtocolBase>& message,
                const ResendTable& table = ResendTables::kDefault) {
        Sequencer::resetInstance(seq);
        manager->sendMessage(message, table, delegate(seq));
        EXPECT_EQ(message->getHeaderSeq(), seq);
    }
    void send(uint16_t seq, uint32_t command, const ResendTable& table = ResendTables::kDefault) {
        sendAs(seq, request(command), table);
    }
    std::vector<service::ReceivedFrame> framesOf(uint16_t seq) const {
        std::vector<service::ReceivedFrame> frames;
        for (auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.seq == seq) frames.push_back(frame);
        }
        return frames;
    }
    int64_t secondsAt(const service::ReceivedFrame& frame) const { return toMillis(frame.time - start) / 1000; }

    void dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) override {
        Dispatch::async_main([collected = outcomes, seq = packet->getHeaderSeq(), code = packet->getProtocolType()] {
            collected->list.push_back({seq, "push " + std::to_string(code), 0});
        });
    }
    void downloadResCallBack(const std::shared_ptr<ProtocolBase>& packet) override {
        Dispatch::async_main([collected = outcomes, seq = packet->getHeaderSeq()] {
            collected->list.push_back({seq, "stray download", 0});
        });
    }

    TimePoint start = clock().now();
    LocalService service;
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
    std::vector<std::string> events;
    std::shared_ptr<MessageManager> manager = MessageManager::create();
};

TEST_F(MessageManagerTest, ResendsTheSameBytesByTableThenTimesOut) {
    struct Timeline {
        ResendTable table;
        std::vector<int64_t> writes;
        int64_t timeoutAt;
    };
    const Timeline timelines[] = {{ResendTables::kDefault, {0, 25, 40}, 60}, {ResendTables::kTokenLogin, {0, 3, 6}, 20}};
    connect();
    uint16_t seq = 300;
    for (const Timeline& timeline : timelines) {
        start = clock().now();
        const size_t framesBefore = service.receivedCount();
        const size_t outcomesBefore = outcomes->list.size();
        send(++seq, kSilent, timeline.table);
        for (size_t i = 0; i < timeline.writes.size(); ++i) {
            advanceTo(timeline.writes[i]);
            waitForFrames(framesBefore + i + 1);
        }
        advanceTo(timeline.timeoutAt);
        waitForOutcomes(outcomesBefore + 1);
        advanceTo(timeline.timeoutAt + 100);
        loop().runPending();

        const auto frames = framesOf(seq);
        ASSERT_EQ(frames.size(), timeline.writes.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(secondsAt(frames[i]), timeline.writes[i]);
            EXPECT_EQ(frames[i].bytes, frames[0].bytes);
        }
        ASSERT_EQ(outcomes->list.size(), outcomesBefore + 1);
        EXPECT_EQ(outcomes->list.back().what, "timeout");
        EXPECT_EQ(outcomes->list.back().atSeconds, timeline.timeoutAt);
    }
    EXPECT_EQ(manager->pendingCount(), 0u);
}

// A request is numbered by the shared counter when it is sent, in the order of sending (65535 is
// followed by 0); making or packing a message takes no number, nor does receiving a reply or a push.
// Each reply reaches the request that went out under its number.
TEST_F(MessageManagerTest, RequestsAreNumberedWhenSentAndRepliesMatchThoseNumbers) {
    manager->setDispatcher(std::shared_ptr<PushHandler>(std::shared_ptr<void>(), this));
    connect();
    Sequencer::resetInstance(65534);
    const std::shared_ptr<ProtocolBase> requests[] = {request(kAnswered), request(kAnswered), request(kAnswered)};
    const uint16_t expected[] = {65534, 65535, 0};
    for (size_t i = 0; i < std::size(requests); ++i) {
        manager->sendMessage(requests[i], delegate(expected[i]));
        EXPECT_EQ(requests[i]->getHeaderSeq(), expected[i]);
    }
    waitForOutcomes(3);
    service.push(5201, {{"msg", "hello"}});
    waitForOutcomes(4);

    std::vector<uint16_t> written;
    for (const auto& frame : service.receivedFrames()) written.push_back(frame.packet.seq);
    EXPECT_EQ(written, (std::vector<uint16_t>{65534, 65535, 0}));
    std::multiset<uint16_t> replied;
    for (const auto& outcome : outcomes->list) {
        if (outcome.what == "reply") replied.insert(outcome.seq);
    }
    EXPECT_EQ(replied, (std::multiset<uint16_t>{0, 65534, 65535}));
    EXPECT_EQ(Sequencer::getInstance().getSeq(), 1);
}

// Requests sent from several threads at once each get a number of their own, none skipped, those
// of one thread in its order of sending, and go out in the order of their numbers; every reply
// (which echoes its request's body) reaches the request it answers.
TEST_F(MessageManagerTest, RequestsSentFromSeveralThreadsGetDistinctNumbersAndTheirOwnReplies) {
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    service.on(kAnswered, [](const service::ReceivedFrame& frame) {
        service::ServiceReply echo;
        echo.body = frame.packet.body;
        return std::vector<service::ServiceReply>{echo};
    });
    connect();
    struct Sent {
        int id;
        uint16_t seq;
    };
    std::mutex sentMutex;
    std::vector<std::vector<Sent>> sent(kThreads);
    auto mismatches = std::make_shared<std::atomic<int>>(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const int id = t * kEach + i;
                auto message = request(kAnswered, {{"id", id}});
                auto collected = outcomes;
                auto delegate = std::make_shared<MessageManagerDelegate>(
                    collected,
                    [collected](const Error& error, const std::any&) {
                        Dispatch::async_main([collected, text = error.description] {
                            collected->list.push_back({0, text, 0});
                        });
                    },
                    [collected, mismatches, id, message](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
                        if (!packet->body() || packet->body()->value("id", -1) != id ||
                            message->getHeaderSeq() != packet->getHeaderSeq()) {
                            ++*mismatches;
                        }
                        Dispatch::async_main([collected, seq = packet->getHeaderSeq()] {
                            collected->list.push_back({seq, "reply", 0});
                        });
                    },
                    std::any());
                manager->sendMessage(message, delegate);
                std::lock_guard lock(sentMutex);
                sent[t].push_back({id, message->getHeaderSeq()});
            }
        });
    }
    for (auto& thread : threads) thread.join();
    waitForOutcomes(kThreads * kEach);
    loop().runPending();

    std::set<uint16_t> numbers;
    for (const auto& ofThread : sent) {
        for (size_t i = 1; i < ofThread.size(); ++i) EXPECT_LT(ofThread[i - 1].seq, ofThread[i].seq);
        for (const Sent& one : ofThread) numbers.insert(one.seq);
    }
    ASSERT_EQ(numbers.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(*numbers.rbegin(), kThreads * kEach - 1);
    std::vector<uint16_t> written;
    for (const auto& frame : service.receivedFrames()) written.push_back(frame.packet.seq);
    EXPECT_EQ(written, std::vector<uint16_t>(numbers.begin(), numbers.end()));
    ASSERT_EQ(outcomes->list.size(), static_cast<size_t>(kThreads * kEach));
    for (const auto& outcome : outcomes->list) EXPECT_EQ(outcome.what, "reply");
    EXPECT_EQ(*mismatches, 0);
    EXPECT_EQ(manager->pendingCount(), 0u);
}

TEST_F(MessageManagerTest, WithoutAConnectionARequestFailsWhenItsWriteIsDue) {
    send(1, kAnswered);
    waitForOutcomes(1);
    EXPECT_EQ(outcomes->list[0].what, "没有连接服务器.");
    EXPECT_EQ(outcomes->list[0].atSeconds, 0);
    EXPECT_EQ(service.receivedCount(), 0u);

    // Written once, then the connection drops and stays down: the resend at 25 s fails.
    connect();
    send(2, kSilent);
    waitForFrames(1);
    service.dropConnections();
    // The drop is over once it is announced (the socket reports it before the manager hears it).
    ASSERT_TRUE(loop().runUntil([&] { return events.size() == 2; }));
    advanceTo(25);
    waitForOutcomes(2);
    EXPECT_EQ(outcomes->list[1].what, "没有连接服务器.");
    EXPECT_EQ(outcomes->list[1].atSeconds, 25);
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect err"}));
}

TEST_F(MessageManagerTest, AfterADropTheNextResendGoesOutOnTheNewConnection) {
    connect();
    EXPECT_EQ(UserDefaults::standard().getString(MessageManager::kLastLoginAddressKey),
              "127.0.0.1:" + std::to_string(service.port()));
    send(7, kSilent);
    waitForFrames(1);
    advanceTo(10);
    service.dropConnections();
    ASSERT_TRUE(loop().runUntil([&] { return !manager->isConnected(); }));
    advanceTo(20);
    connect();
    service.on(kSilent, Script::answerState(0, "ok"));
    advanceTo(25);
    waitForOutcomes(1);
    const auto frames = framesOf(7);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0].connection, frames[1].connection);
    EXPECT_EQ(secondsAt(frames[1]), 25);
    EXPECT_EQ(outcomes->list[0].what, "reply");
    EXPECT_EQ(outcomes->list[0].atSeconds, 25);
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect err", "connect"}));
}

TEST_F(MessageManagerTest, ExplicitDisconnectFailsEveryPendingRequestOnce) {
    connect();
    for (uint16_t seq = 1; seq <= 3; ++seq) send(seq, kSilent);
    waitForFrames(3);
    manager->disconnectSocket();
    manager->inValidAllTask();
    waitForOutcomes(3);
    advanceTo(200);
    loop().runPending();
    ASSERT_EQ(outcomes->list.size(), 3u);
    for (const auto& outcome : outcomes->list) EXPECT_EQ(outcome.what, "连接已关闭.");
    EXPECT_EQ(service.receivedCount(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect"}));
}

TEST_F(MessageManagerTest, AReplyRacingItsTimeoutGivesExactlyOneOutcome) {
    constexpr uint16_t kRequests = 200;
    service.on(kSilent, Script::delayed(60s, Script::answerState(0, "late")));
    connect();
    for (uint16_t seq = 0; seq < kRequests; ++seq) send(seq, kSilent);
    waitForFrames(kRequests);
    advanceTo(25);
    waitForFrames(2 * kRequests);
    advanceTo(40);
    waitForFrames(3 * kRequests);
    advanceTo(60);  // replies to the first writes leave the service as the time-outs fire
    waitForOutcomes(kRequests);
    advanceTo(130);  // every later reply has been sent
    send(9999, kAnswered);
    waitForOutcomes(kRequests + 1);  // behind the later replies on the connection
    loop().runPending();
    ASSERT_EQ(outcomes->list.size(), kRequests + 1u);
    for (uint16_t seq = 0; seq < kRequests; ++seq) EXPECT_EQ(outcomes->count(seq), 1u) << seq;
    EXPECT_EQ(manager->pendingCount(), 0u);
}

TEST_F(MessageManagerTest, UnmatchedRepliesAreDroppedAndPushesGoToTheDispatcher) {
    manager->setDispatcher(std::shared_ptr<PushHandler>(std::shared_ptr<void>(), this));
    manager->setResourceDownloadHandler(std::shared_ptr<ResourceDownloadHandler>(outcomes, this));
    service.on(kAnswered, Script::twice(Script::answerState(0, "ok")));
    connect();
    send(0, kSilent);  // pending under the same number as the push below
    send(5, kAnswered);
    waitForOutcomes(1);

    service.push(5201, {{"msg", "hello"}});
    service::ServicePacket stray;
    stray.msgAction = service::kActionReply;
    stray.seq = 77;
    stray.command = 5102;
    service.sendRaw(service::ServiceCodec::encode(stray));
    stray.command = 8102;
    stray.seq = 78;
    service.sendRaw(service::ServiceCodec::encode(stray));
    send(6, kAnswered);
    waitForOutcomes(4);
    loop().runPending();

    std::vector<std::string> seen;
    for (const auto& outcome : outcomes->list) seen.push_back(std::to_string(outcome.seq) + " " + outcome.what);
    std::sort(seen.begin(), seen.end());  // outcomes of different chunks may overtake each other
    EXPECT_EQ(seen, (std::vector<std::string>{"0 push 5201", "5 reply", "6 reply", "78 stray download"}));
    EXPECT_EQ(manager->pendingCount(), 1u);  // seq 0 still waits
}

// Over the limits, a reply is skipped from its head (a body that does not compress) or once it
// inflates past them (one that does), and so is a push: the reply's request fails, the push is
// lost, both are named on standard error, and the connection carries on.
TEST_F(MessageManagerTest, OversizedFramesAreSkippedTheirRequestFailsAndTheConnectionStays) {
    PacketLimits limits;
    limits.maxInflatedBodySize = 64 * 1024;
    PacketLimits::setCurrent(limits);
    const AtEnd restore{[] { PacketLimits::setCurrent({}); }};
    manager->setDispatcher(std::shared_ptr<PushHandler>(std::shared_ptr<void>(), this));
    service.on(kAnswered, Script::answerState(0, "ok"));
    connect();
    send(3, kSilent);
    waitForFrames(1);

    std::string noise;
    for (uint32_t x = 1; noise.size() < 200 * 1024; x = x * 1103515245 + 12345) noise += static_cast<char>('A' + (x >> 16) % 26);
    service::ServicePacket reply;
    reply.msgAction = service::kActionReply;
    reply.seq = 3;
    reply.command = kSilent;
    reply.body = {{"blob", noise}};
    service::ServicePacket push;
    push.msgAction = service::kActionPush;
    push.command = 5201;
    push.body = {{"blob", std::string(200 * 1024, 'x')}};
    testing::internal::CaptureStderr();
    service.sendRaw(service::ServiceCodec::encode(reply));
    service.sendRaw(service::ServiceCodec::encode(push));
    service.push(5202, {{"n", 1}});
    send(6, kAnswered);
    waitForOutcomes(3);
    loop().runPending();
    const std::string errors = testing::internal::GetCapturedStderr();

    std::vector<std::string> seen;
    for (const auto& outcome : outcomes->list) seen.push_back(std::to_string(outcome.seq) + " " + outcome.what);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"0 push 5202", std::string("3 ") + MessageManager::kErrorOversized, "6 reply"}));
    EXPECT_TRUE(manager->isConnected());
    EXPECT_EQ(events, (std::vector<std::string>{"connect"}));
    EXPECT_EQ(manager->pendingCount(), 0u);
    EXPECT_NE(errors.find("skipped a reply of command 5101"), std::string::npos) << errors;
    EXPECT_NE(errors.find("skipped a push of command 5201"), std::string::npos) << errors;
}

// An answer applied at length (a catch-up) runs on a queue of its own: the push and the reply that
// arrived behind it in the same chunk are handled meanwhile, and the chunk's bytes count as
// received until it has run.
TEST_F(MessageManagerTest, AnAnswerOnAQueueOfItsOwnHoldsBackNoOtherOutcomeOfItsChunkAndCountsUntilItHasRun) {
    manager->setDispatcher(std::shared_ptr<PushHandler>(std::shared_ptr<void>(), this));
    connect();
    const auto socket = manager->getInnerSocket();
    std::promise<void> gate;
    const AtEnd openGate{[&] {
        try {
            gate.set_value();
        } catch (const std::future_error&) {
        }
    }};
    auto slow = std::make_shared<MessageManagerDelegate>(
            outcomes, [](const Error&, const std::any&) {},
            [collected = outcomes, opened = gate.get_future().share()](const std::shared_ptr<ProtocolBase>&, const std::any&) {
                opened.wait();
                Dispatch::async_main([collected] { collected->list.push_back({3, "reply", 0}); });
            },
            std::any());
    slow->setAnswerQueue(std::make_shared<SerialQueue>("test.answers"));
    Sequencer::resetInstance(3);
    manager->sendMessage(request(kSilent), ResendTables::kDefault, slow);
    send(6, kSilent);
    waitForFrames(2);

    // The slow answer, then a push and another reply, written at once.
    const std::pair<uint8_t, uint16_t> frames[] = {{service::kActionReply, 3}, {service::kActionPush, 0}, {service::kActionReply, 6}};
    Bytes chunk;
    for (const auto& [action, seq] : frames) {
        service::ServicePacket packet;
        packet.msgAction = action;
        packet.seq = seq;
        packet.command = action == service::kActionPush ? 5201 : kSilent;
        packet.body = {{"n", seq}};
        const Bytes frame = service::ServiceCodec::encode(packet);
        chunk.insert(chunk.end(), frame.begin(), frame.end());
    }
    service.sendRaw(chunk);
    waitForOutcomes(2);
    ASSERT_TRUE(Dispatch::waitUntilGlobalQueueIdle(5s * test::kSlowBuildFactor)) << "the chunk's other outcomes";
    EXPECT_EQ(socket->receivedHeld(), chunk.size()) << "counted while the answer waits to be read";
    gate.set_value();
    waitForOutcomes(3);

    std::vector<std::string> seen;
    for (const auto& outcome : outcomes->list) seen.push_back(std::to_string(outcome.seq) + " " + outcome.what);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 push 5201", "6 reply", "3 reply"}));
    ASSERT_TRUE(loop().runUntil([&] { return socket->receivedHeld() == 0; })) << "the chunk let go once the answer ran";
}

TEST_F(MessageManagerTest, WriteProgressReachesTheWholeRequest) {
    connect();
    sendAs(4, request(kSilent, {{"blob", std::string(300000, 'x')}}));
    waitForFrames(1);
    ASSERT_TRUE(loop().runUntil([&] { return !outcomes->progress.empty() && outcomes->progress.back() >= 100.0f; }));
    EXPECT_TRUE(std::is_sorted(outcomes->progress.begin(), outcomes->progress.end()));
}

// The attachment goes out from its own buffer after the head; the wire carries the frame unchanged
// on every resend and the progress ends at the whole frame, not at the head.
TEST_F(MessageManagerTest, RequestWithAttachmentGoesOutWholeOnEveryResend) {
    connect();
    Bytes attachment(3 * 1024 * 1024);
    for (size_t i = 0; i < attachment.size(); ++i) attachment[i] = static_cast<uint8_t>(i * 7);
    auto message = request(kSilent, {{"n", 1}}, std::move(attachment));
    sendAs(5, message);
    // The packed frame as numbered by the manager; the writes only read its pieces.
    const Bytes frame = message->packingData();
    waitForFrames(1);
    ASSERT_TRUE(loop().runUntil([&] { return !outcomes->progress.empty() && outcomes->progress.back() >= 100.0f; }));
    EXPECT_FLOAT_EQ(outcomes->progress.back(), 100.0f);
    advanceTo(25);
    waitForFrames(2);
    const auto frames = framesOf(5);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].bytes == frame);
    EXPECT_TRUE(frames[1].bytes == frame);
}

// Two requests under one number: the earlier one can no longer be matched to a reply, so it fails
// with the time-out at once, and the later one keeps its own timeline.
TEST_F(MessageManagerTest, ARequestDisplacedByItsReusedNumberTimesOutAtOnce) {
    connect();
    send(9, kSilent);
    waitForFrames(1);
    advanceTo(10);
    send(9, kSilent);
    waitForOutcomes(1);
    EXPECT_EQ(outcomes->list[0].what, "timeout");
    EXPECT_EQ(outcomes->list[0].atSeconds, 10);
    EXPECT_EQ(manager->pendingCount(), 1u);
    waitForFrames(2);
    for (const int64_t second : {35, 50}) {
        advanceTo(second);
        waitForFrames(second == 35 ? 3 : 4);
    }
    advanceTo(70);
    waitForOutcomes(2);
    EXPECT_EQ(outcomes->list[1].what, "timeout");
    EXPECT_EQ(outcomes->list[1].atSeconds, 70);
    EXPECT_EQ(manager->pendingCount(), 0u);
    // The earlier request is not written again at 25 and 40 s.
    std::vector<int64_t> writes;
    for (const auto& frame : framesOf(9)) writes.push_back(secondsAt(frame));
    EXPECT_EQ(writes, (std::vector<int64_t>{0, 10, 35, 50}));
}

// A service flooding small pushes once grew the client by gigabytes: it read whatever arrived,
// however far delivery lagged behind.
TEST_F(MessageManagerTest, AFloodOfPushesIsReadNoFasterThanItIsDelivered) {
    constexpr size_t kPushes = 100000;
    constexpr size_t kReadChunk = 64 * 1024;
    const PacketLimits defaults = PacketLimits::current();
    PacketLimits limits = defaults;
    limits.maxUndeliveredSize = 256 * 1024;
    PacketLimits::setCurrent(limits);
    auto pushes = std::make_shared<GatedPushCounter>();
    const AtEnd restore{[&] {
        pushes->open();
        PacketLimits::setCurrent(defaults);
    }};
    manager->setDispatcher(pushes);
    connect();
    const auto socket = manager->getInnerSocket();
    const Bytes flood = floodOfPushes(kPushes);
    ASSERT_GT(flood.size(), 8 * limits.maxUndeliveredSize);

    service.sendRaw(flood);
    ASSERT_TRUE(loop().runUntil([&] { return socket->receivedHeld() >= limits.maxUndeliveredSize; }));
    loop().setIdleGuard(200ms);
    loop().runUntil([] { return false; });  // until nothing more arrives
    // Past the bound by at most the chunk read when it was reached.
    EXPECT_LE(socket->receivedHeld(), limits.maxUndeliveredSize + kReadChunk);
    EXPECT_EQ(pushes->count(), 0u);

    pushes->open();
    loop().setIdleGuard(30s);
    ASSERT_TRUE(loop().runUntil([&] { return pushes->count() == kPushes; })) << pushes->count();
    settleBackgroundWork();
    EXPECT_EQ(socket->receivedHeld(), 0u);
    EXPECT_TRUE(manager->isConnected());
}

// The program exiting while a flood was decoded and delivered once aborted ("pure virtual method
// called": a task queued on the destroyed global queue) or hung (the exit waited for the flood).
TEST_F(MessageManagerTest, ExitDuringAFloodOfPushesIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The program's own connection, released among the static objects at exit.
            const auto shared = MessageManager::getInstance();
            auto pushes = std::make_shared<GatedPushCounter>();
            pushes->open();
            shared->setDispatcher(pushes);
            shared->openConnection("not used", service.port());
            if (!loop().runUntil([&] { return connectedAtBothEnds(*shared); })) std::exit(2);
            service.sendRaw(floodOfPushes(200000));
            // Without a flood under way there is nothing to see.
            if (!loop().runUntil([&] { return pushes->count() > 1000; })) std::exit(3);
            service.stop();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quenta
