/*
 * Checks that KqServerSocket works on the shared MessageManager's connection and opens none
 * itself. The fixture therefore connects the manager first and waits for both ends before a test
 * fetches the socket. Incoming data and disconnects are simulated by calling the socket callbacks
 * directly with the manager's inner socket.
 */
#include "Core/Network/Legacy/KqServerSocket.h"

#include <vector>

#include <gtest/gtest.h>

#include "Core/Network/MessageManager.h"
#include "Core/Protocol/ProtocolGetRandom.h"
#include "Core/Utils/HVSettings.h"
#include "tests/support/TestEnvironment.h"
#include "tools/local-service/LocalService.h"

using namespace std::chrono_literals;

namespace quenta::test {
namespace {

// The shared message manager connected to the local service, and a fresh shared KqServerSocket.
class KqServerSocketTest : public ManualClockTest {
protected:
    KqServerSocketTest() {
        loop().setIdleGuard(5s);
        service.start();
        MessageManager::getInstance()->openConnection("", service.port());
        waitFor([&] { return MessageManager::getInstance()->isConnected() && service.connectionCount() == 1; },
                "the main connection");
    }
    ~KqServerSocketTest() override {
        // Goes before the manager, whose connection it writes on.
        KqServerSocket::resetInstance();
        MessageManager::resetInstance();
        service.stop();
        loop().runPending();
    }

    void waitFor(const std::function<bool()>& condition, const char* what) {
        ASSERT_TRUE(loop().runUntil(condition)) << "waiting for " << what;
    }

    service::LocalService service;
};

TEST_F(KqServerSocketTest, WritesOnTheMainConnectionAndOpensNoOther) {
    const auto socket = KqServerSocket::getInstance();
    EXPECT_TRUE(socket->isConnected());
    // Refused although a service is listening on that port; the connection count below stays at 1.
    EXPECT_FALSE(socket->openConnection("127.0.0.1", service.port()));

    ProtocolGetRandom request;
    request.setLoginName("13912345678");
    // The login name has to be set before packing, since packingData hands out the packed bytes.
    request.pack();
    socket->writeData(request.packingData());
    waitFor([&] { return service.receivedCount() == 1; }, "the request");

    const auto received = service.receivedFrames();
    EXPECT_EQ(received[0].packet.command, ProtocolGetRandom::kCode);
    EXPECT_EQ(received[0].packet.body.value("loginName", ""), "13912345678");
    EXPECT_EQ(service.connectionCount(), 1u);
    EXPECT_TRUE(MessageManager::getInstance()->isConnected());
}

TEST_F(KqServerSocketTest, ChunksReachALiveTargetAndAClosedSocketReachesTheSettings) {
    const auto socket = KqServerSocket::getInstance();
    auto target = std::make_shared<int>(0);
    std::vector<Bytes> chunks;
    socket->initDelegate(target, [&](const Bytes& chunk) { chunks.push_back(chunk); });
    const auto inner = MessageManager::getInstance()->getInnerSocket();

    socket->socketDidReadData(inner, {1, 2, 3});
    // With the only owner gone the target has expired, so the chunk {4} is dropped and chunks
    // keeps just the first one.
    target.reset();
    socket->socketDidReadData(inner, {4});
    EXPECT_EQ(chunks, (std::vector<Bytes>{{1, 2, 3}}));

    // Puts the status in the logged-in state first, so that the network error seen below comes
    // from the disconnect. The disconnect carries no error and still counts as one.
    HVSettings::getInstance()->updateSysStatusLoginSuccess();
    socket->socketDidDisconnect(inner, std::nullopt);
    EXPECT_EQ(HVSettings::getInstance()->sysStatus(), HVSettings::kStatusNetworkError);
}

}  // namespace
}  // namespace quenta::test
