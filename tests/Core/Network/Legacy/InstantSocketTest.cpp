/*
 * Runs the shared InstantSocket against a local service and checks how it cuts the byte stream
 * into frames. The service writes raw bytes, the socket gathers them until a frame is complete,
 * and the callback given to initDelegate appends each frame, size field included, to frames.
 * Delivery happens while the main loop runs, so the tests send, wait for a number of frames and
 * then compare. The last test lets getRandom open the connection by itself.
 */
#include "Core/Network/Legacy/InstantSocket.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolGetRandom.h"
#include "tests/support/TestEnvironment.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ServiceCodec.h"

using namespace std::chrono_literals;

namespace quenta::test {
namespace {

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Takes the half-open range from `from` up to but not including `to`, so slice(first, 0, 10) and
// slice(first, 10, first.size()) join up to the whole frame. Both positions must lie within the
// bytes, in that order.
Bytes slice(const Bytes& bytes, size_t from, size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

Bytes pushFrame(uint32_t command, nlohmann::json body) {
    service::ServicePacket packet;
    packet.msgAction = service::kActionPush;
    packet.command = command;
    packet.body = std::move(body);
    return service::ServiceCodec::encode(packet);
}

// A size field of zero with nothing behind it, which the socket delivers as a frame of its own.
const Bytes kHeartBeat(4, 0);

// The shared socket with a live target that records every frame; the local service as its peer.
class InstantSocketTest : public ManualClockTest {
protected:
    InstantSocketTest() {
        loop().setIdleGuard(5s);
        service.start();
        // getRandom is given no port, so the service's port is put in the environment, after the
        // service has started and before the socket is obtained.
        setenv("QUENTA_SERVICE_PORT", std::to_string(service.port()).c_str(), 1);
        socket = InstantSocket::getInstance();
        socket->initDelegate(target, [this](const Bytes& frame) { frames.push_back(frame); });
    }
    ~InstantSocketTest() override {
        InstantSocket::resetInstance();
        unsetenv("QUENTA_SERVICE_PORT");
        service.stop();
        // Work still queued on the loop runs here, while the members that the frame callback
        // reaches through `this` still exist.
        loop().runPending();
    }

    void waitFor(const std::function<bool()>& condition, const char* what) {
        ASSERT_TRUE(loop().runUntil(condition)) << "waiting for " << what;
    }
    void connect() {
        ASSERT_TRUE(socket->openConnection("127.0.0.1", service.port()));
        // The client can see itself connected before the service has accepted, and raw bytes sent
        // in between would reach no one.
        waitFor([&] { return socket->isConnected() && service.connectionCount() == 1; }, "the connection");
    }
    void waitForFrames(size_t count) {
        waitFor([&] { return frames.size() >= count; }, "the frames");
        // The wait ends at count or more; this check catches surplus frames.
        EXPECT_EQ(frames.size(), count);
    }

    service::LocalService service;
    std::shared_ptr<InstantSocket> socket;
    std::shared_ptr<int> target = std::make_shared<int>(0);
    std::vector<Bytes> frames;
    const Bytes first = pushFrame(5201, {{"text", "first"}});
    const Bytes second = pushFrame(5202, {{"text", "second"}});
};

TEST_F(InstantSocketTest, DeliversEveryFrameOfOneChunk) {
    connect();
    service.sendRaw(concat({first, second, kHeartBeat}));
    waitForFrames(3);
    EXPECT_EQ(frames, (std::vector<Bytes>{first, second, kHeartBeat}));
}

TEST_F(InstantSocketTest, AssemblesFramesSplitOverReadsAndKeepsTheBytesAfterAFrame) {
    connect();
    // Each chunk follows a frame that shows the chunk before it was read.
    service.sendRaw(concat({kHeartBeat, slice(first, 0, 10)}));
    waitForFrames(1);
    // Ends with three bytes of the second frame, one short of its four-byte size field, so the
    // socket has to keep even an incomplete size for the next read.
    service.sendRaw(concat({slice(first, 10, first.size()), slice(second, 0, 3)}));
    waitForFrames(2);
    service.sendRaw(slice(second, 3, second.size()));
    waitForFrames(3);
    EXPECT_EQ(frames, (std::vector<Bytes>{kHeartBeat, first, second}));
}

TEST_F(InstantSocketTest, ASizeFieldThatIsNegativeOrTooLargeDiscardsTheBuffer) {
    // Read as big-endian signed 32-bit numbers, these are -16, -1 and 2147483647.
    const std::vector<Bytes> badSizes = {{0xFF, 0xFF, 0xFF, 0xF0}, {0xFF, 0xFF, 0xFF, 0xFF}, {0x7F, 0xFF, 0xFF, 0xFF}};
    connect();
    for (const auto& size : badSizes) {
        SCOPED_TRACE(::testing::PrintToString(size));
        frames.clear();
        // The heartbeat shows that the chunk arrived. The rest of the first frame follows the bad
        // size and must go with it, or its bytes would be taken for the start of another frame.
        service.sendRaw(concat({kHeartBeat, size, slice(first, 4, first.size())}));
        waitForFrames(1);
        // Nothing of the refused bytes is left to spoil the next frame.
        service.sendRaw(second);
        waitForFrames(2);
        EXPECT_EQ(frames.back(), second);
    }
}

TEST_F(InstantSocketTest, GetRandomAsksTheServiceAndConnectsAgainAfterADrop) {
    for (uint64_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        socket->getRandom("13912345678");
        waitFor([&] { return frames.size() == round; }, "the reply");

        const auto received = service.receivedFrames();
        ASSERT_EQ(received.size(), round);
        const auto& request = received.back().packet;
        EXPECT_EQ(request.command, ProtocolGetRandom::kCode);
        EXPECT_EQ(request.msgAction, service::kActionRequest);
        EXPECT_EQ(request.seq, 0);
        EXPECT_EQ(request.body.value("loginName", ""), "13912345678");
        EXPECT_TRUE(request.body.contains("clientInfo"));

        ProtocolGetRandom reply;
        reply.parse(frames.back());
        EXPECT_EQ(reply.getProtocolType(), static_cast<int32_t>(ProtocolGetRandom::kCode));

        service.dropConnections();
        // The next round must start after the client has noticed the drop; otherwise getRandom
        // could still write to the old connection.
        waitFor([&] { return !socket->isConnected(); }, "the drop");
    }
    EXPECT_NE(service.receivedFrames()[0].connection, service.receivedFrames()[1].connection);
}

}  // namespace
}  // namespace quenta::test
