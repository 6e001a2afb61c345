#include "tools/local-service/LocalService.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"
#include "tools/local-service/ServiceCodec.h"

using namespace std::chrono_literals;

namespace quenta::service {
namespace {

// A blocking client on plain POSIX sockets.
class RawClient {
public:
    explicit RawClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }

    void send(const Bytes& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    void request(uint16_t seq, uint32_t command, nlohmann::json body = nlohmann::json::object()) {
        ServicePacket packet;
        packet.msgAction = kActionRequest;
        packet.seq = seq;
        packet.command = command;
        packet.body = std::move(body);
        send(ServiceCodec::encode(packet));
    }
    // The next frame within five seconds of real time: a packet, "heartbeat", or nothing at the end.
    std::optional<ServicePacket> next(bool* heartBeat = nullptr, int waitMillis = 5000) {
        while (true) {
            Bytes frame;
            const auto result = splitter_.next(frame);
            if (result == FrameSplitter::Result::heartBeat) {
                if (heartBeat) *heartBeat = true;
                return std::nullopt;
            }
            if (result == FrameSplitter::Result::frame) return ServiceCodec::decode(frame);
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, waitMillis) <= 0) return std::nullopt;
            uint8_t buffer[65536];
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0) {
                ended_ = true;
                return std::nullopt;
            }
            splitter_.append(ByteView(buffer, static_cast<size_t>(length)));
        }
    }
    bool ended() const { return ended_; }

private:
    int fd_;
    bool connected_ = false;
    bool ended_ = false;
    FrameSplitter splitter_;
};

class LocalServiceTest : public test::ManualClockTest {
protected:
    LocalServiceTest() { service.start(); }
    void waitForFrames(size_t count) {
        ASSERT_TRUE(loop().runUntil([&] { return service.receivedCount() >= count; }));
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

}  // namespace
}  // namespace quenta::service
