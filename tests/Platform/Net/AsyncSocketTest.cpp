/*
 * Drives an asynchronous client socket against real loopback connections made with plain POSIX
 * calls. Blocking peers run on their own threads, while the test thread runs the main loop until
 * the delegate has recorded what is awaited. The delegate keeps connects and disconnects as an
 * ordered list, and bytes and write progress apart from it, since the number of those callbacks is
 * not fixed. Connect timeouts follow the manual clock, so 30 seconds pass without waiting. A peer
 * thread must see its connection end before it can be joined.
 */
#include "Platform/Net/AsyncSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

using namespace std::chrono_literals;

namespace quenta {
namespace {

// A listening socket on 127.0.0.1 with an ephemeral port, plain POSIX so it shares nothing with
// the code under test.
class Listener {
public:
    // The address is zeroed, so port 0 is bound and the system picks a free one; getsockname then
    // tells which it was.
    explicit Listener(int backlog = 8) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, backlog);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd_); }
    uint16_t port() const { return port_; }
    // Blocks until a client connects, and the caller owns the descriptor it returns. The tests
    // therefore call it on a helper thread while the main loop makes the connection.
    int accept() { return ::accept(fd_, nullptr, nullptr); }

private:
    int fd_;
    uint16_t port_;
};

// Events of the socket as one timeline, on the main loop.
class Events : public AsyncSocketDelegate {
public:
    std::vector<std::string> list;
    Bytes received;
    // Sums the reported lengths for each tag, so a write reported in several parts still compares
    // as one total.
    std::map<long, size_t> written;
    std::optional<Error> error;

    // The list holds only connects and disconnects, so a test can wait for a given number of
    // entries without data callbacks disturbing the count.
    void socketDidConnect(const std::shared_ptr<AsyncSocket>&, const SocketAddress& remote) override {
        EXPECT_TRUE(RunLoop::isMainThread());
        list.push_back("connect " + remote.toString());
    }
    void socketDidReadData(const std::shared_ptr<AsyncSocket>&, Bytes data) override {
        received.insert(received.end(), data.begin(), data.end());
    }
    void socketDidWriteData(const std::shared_ptr<AsyncSocket>&, size_t length, long tag) override {
        written[tag] += length;
    }
    void socketDidDisconnect(const std::shared_ptr<AsyncSocket>&, const std::optional<Error>& reason) override {
        list.push_back(reason ? "disconnect error" : "disconnect");
        error = reason;
    }
};

class AsyncSocketTest : public test::ManualClockTest {
protected:
    // Must stay ahead of `socket`, because members are initialized in declaration order and the
    // socket is created with this delegate.
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<AsyncSocket> socket = AsyncSocket::create(events);
};

TEST_F(AsyncSocketTest, WritesInOrderReadsWhatArrivesAndReportsProgressPerTag) {
    Listener listener;
    // Sends back whatever arrives until read returns 0, which happens once the client disconnects.
    // The thread ends only then.
    std::thread echo([&] {
        const int peer = listener.accept();
        char buffer[4096];
        ssize_t length;
        while ((length = ::read(peer, buffer, sizeof buffer)) > 0) ::write(peer, buffer, static_cast<size_t>(length));
        ::close(peer);
    });
    ASSERT_TRUE(socket->connectToHost("localhost", listener.port(), 30s));
    EXPECT_FALSE(socket->connectToHost("localhost", listener.port(), 30s));  // used once
    ASSERT_TRUE(loop().runUntil([&] { return socket->isConnected() && !events->list.empty(); }));
    const std::string address = "127.0.0.1:" + std::to_string(listener.port());
    EXPECT_EQ(events->list[0], "connect " + address);
    EXPECT_EQ(socket->connectedAddress()->toString(), address);

    socket->startReading();
    Bytes expected;
    for (long tag = 1; tag <= 3; ++tag) {
        // Each chunk has its own length and fill byte, 100000 bytes of 1, then 200000 of 2 and so
        // on, so mixed-up or lost data shows in the comparison.
        auto chunk = std::make_shared<Bytes>(static_cast<size_t>(tag * 100000), static_cast<uint8_t>(tag));
        expected.insert(expected.end(), chunk->begin(), chunk->end());
        socket->writeData(chunk, tag);
    }
    // Pieces of one write follow each other under its tag; an empty piece adds nothing.
    auto pieces = std::make_shared<const std::vector<Bytes>>(std::vector<Bytes>{Bytes(70000, 4), Bytes{}, Bytes(5, 5)});
    for (const Bytes& piece : *pieces) expected.insert(expected.end(), piece.begin(), piece.end());
    // The three pieces count as one write of 70000 + 0 + 5 = 70005 bytes under tag 4.
    socket->writePieces(pieces, {(*pieces)[0], (*pieces)[1], (*pieces)[2]}, 4);
    ASSERT_TRUE(loop().runUntil([&] { return events->received.size() == expected.size(); }));
    EXPECT_EQ(events->received, expected);
    EXPECT_EQ(events->written, (std::map<long, size_t>{{1, 100000}, {2, 200000}, {3, 300000}, {4, 70005}}));

    socket->disconnect();
    ASSERT_TRUE(loop().runUntil([&] { return events->list.size() == 2; }));
    EXPECT_EQ(events->list[1], "disconnect");
    EXPECT_FALSE(socket->isConnected());
    // Joined only after the disconnect; earlier, the thread would still be blocked in read and the
    // test would hang.
    echo.join();
}

// Reading once went on however much the delegate still held, so a fast peer grew the client
// without bound.
TEST_F(AsyncSocketTest, ReadingPausesWhileTheDelegateHoldsTheReceiveLimit) {
    constexpr size_t kLimit = 100 * 1024;
    // The slack allowed above the limit: a read begun just below it may still deliver a chunk, so
    // fewer than 102400 + 65536 = 167936 bytes may be held.
    constexpr size_t kReadChunk = 64 * 1024;
    constexpr size_t kSent = 2 * 1024 * 1024;
    Listener listener;
    std::thread sender([&] {
        const int peer = listener.accept();
        const Bytes bytes(kSent, 7);
        // A blocking write may take only part of the data, and it stalls once the socket buffers
        // are full. The loop therefore continues from `sent` and finishes only after the client
        // reads again.
        for (size_t sent = 0; sent < kSent;) {
            const ssize_t length = ::write(peer, bytes.data() + sent, kSent - sent);
            if (length <= 0) break;
            sent += static_cast<size_t>(length);
        }
        ::close(peer);
    });
    // Set before reading starts, so the limit covers the first chunk too.
    socket->setReceiveLimit(kLimit);
    ASSERT_TRUE(socket->connectToHost("localhost", listener.port(), 30s));
    socket->startReading();
    ASSERT_TRUE(loop().runUntil([&] { return events->received.size() >= kLimit; }));
    // The predicate below is never true, so the loop returns once it has been idle this long. That
    // is the expected way out, hence the unchecked result.
    loop().setIdleGuard(200ms);
    loop().runUntil([] { return false; });  // until nothing more arrives
    EXPECT_LT(events->received.size(), kLimit + kReadChunk);
    EXPECT_EQ(socket->receivedHeld(), events->received.size());

    // Each release below the limit lets the next chunk in, up to the end of the stream.
    loop().setIdleGuard(30s);
    size_t released = 0;
    ASSERT_TRUE(loop().runUntil([&] {
        // Passes only the bytes that arrived since the last release. The predicate runs
        // repeatedly, and passing the full total each time would count the same bytes twice.
        socket->releaseReceived(events->received.size() - released);
        released = events->received.size();
        return released == kSent;
    }));
    EXPECT_EQ(socket->receivedHeld(), 0u);
    sender.join();
}

TEST_F(AsyncSocketTest, PeerCloseAndRefusedConnectEndWithErrors) {
    {
        Listener listener;
        // Accepts and closes at once, so the client sees the stream end without having asked for
        // it.
        std::thread closer([&] { ::close(listener.accept()); });
        ASSERT_TRUE(socket->connectToAddress({"127.0.0.1", listener.port()}, 30s));
        socket->startReading();
        // Two entries are the connect and the disconnect that follows it.
        ASSERT_TRUE(loop().runUntil([&] { return events->list.size() == 2; }));
        closer.join();
        ASSERT_TRUE(events->error);
        EXPECT_EQ(events->error->code, AsyncSocket::kClosedByPeer);
    }
    uint16_t closedPort;
    {
        Listener gone;
        // The listener closes at the end of this block, which leaves a port number nobody listens
        // on.
        closedPort = gone.port();
    }
    auto refusedEvents = std::make_shared<Events>();
    auto refused = AsyncSocket::create(refusedEvents);
    // Starting the attempt succeeds even here; the refusal arrives later through the delegate,
    // with no connect entry before it.
    ASSERT_TRUE(refused->connectToAddress({"127.0.0.1", closedPort}, 30s));
    ASSERT_TRUE(loop().runUntil([&] { return !refusedEvents->list.empty(); }));
    EXPECT_EQ(refusedEvents->list, std::vector<std::string>{"disconnect error"});
    EXPECT_GT(refusedEvents->error->code, 0);
}

TEST_F(AsyncSocketTest, ConnectTimesOutOnTheRunLoopClock) {
    // A backlog of 0 holds one unaccepted connection; later connects wait for an answer that never comes.
    Listener listener(0);
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(listener.port());
    // This connection is never accepted, so it keeps the listener's queue full for the rest of the
    // test.
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    ASSERT_TRUE(socket->connectToAddress({"127.0.0.1", listener.port()}, 30s));
    // 29 of the 30 seconds: nothing may be reported yet. The one second added below reaches the
    // limit exactly.
    advance(29s);
    loop().runPending();
    EXPECT_TRUE(events->list.empty());
    advance(1s);
    ASSERT_TRUE(loop().runUntil([&] { return !events->list.empty(); }));
    EXPECT_EQ(events->list, std::vector<std::string>{"disconnect error"});
    EXPECT_EQ(events->error->code, AsyncSocket::kConnectTimedOut);
    ::close(filler);
}

TEST_F(AsyncSocketTest, DetachedSocketReportsNothing) {
    Listener listener;
    ASSERT_TRUE(socket->connectToAddress({"127.0.0.1", listener.port()}, 30s));
    // Detaching comes first, so the disconnect after it has nobody to tell. The 60 seconds also
    // pass the connect timeout, which must stay silent as well.
    socket->detach();
    socket->disconnect();
    advance(60s);
    loop().runPending();
    EXPECT_TRUE(events->list.empty());
}

TEST(SocketAddressTest, TextFormRoundTrips) {
    struct Case {
        std::string text;
        std::optional<SocketAddress> address;
    };
    // Only numeric addresses with a port from 1 to 65535 and nothing after it are accepted. A host
    // name such as localhost yields no address, since parsing does not resolve names.
    const Case cases[] = {
        {"127.0.0.1:62715", SocketAddress{"127.0.0.1", 62715}},
        {"[::1]:80", SocketAddress{"::1", 80}},
        {"localhost:80", std::nullopt},
        {"127.0.0.1", std::nullopt},
        {"127.0.0.1:0", std::nullopt},
        {"127.0.0.1:70000", std::nullopt},
        {"127.0.0.1:80x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SocketAddress::fromString(c.text), c.address) << c.text;
        // The way back to text is checked only for entries that have an address.
        if (c.address) {
            EXPECT_EQ(c.address->toString(), c.text);
        }
    }
}

}  // namespace
}  // namespace quenta
