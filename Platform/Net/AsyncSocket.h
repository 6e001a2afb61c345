#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <system_error>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/TimerQueue.h"
#include "Platform/Net/AsyncSocketDelegate.h"
#include "Platform/Net/SocketAddress.h"

namespace asio::ip {
class tcp;
template <class Protocol>
class basic_endpoint;
}  // namespace asio::ip

namespace quenta {

// One TCP connection driven by the I/O thread. Every method may be called from any thread; every
// event reaches the delegate on the main run loop. The connect time-out is a main-loop timer, so it
// follows the program's clock (the manual clock in tests).
//
// A socket is used once: connect, then read and write, then close (by disconnect(), by the peer or
// by an error); it never reconnects.
class AsyncSocket : public std::enable_shared_from_this<AsyncSocket> {
public:
    // Codes of the errors that are not system errors (system errors keep their errno value).
    static constexpr int kConnectTimedOut = 1001;
    static constexpr int kClosedByPeer = 1002;
    static constexpr int kHostNotFound = 1003;
    static constexpr const char* kErrorDomain = "socket";

    static std::shared_ptr<AsyncSocket> create(std::weak_ptr<AsyncSocketDelegate> delegate);
    ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Starts connecting; false when this socket was already used. A connect that has not completed
    // when `timeout` has passed fails with kConnectTimedOut.
    bool connectToHost(const std::string& host, uint16_t port, Duration timeout);
    bool connectToAddress(const SocketAddress& address, Duration timeout);

    bool isConnected() const { return connected_.load(); }
    std::optional<SocketAddress> connectedAddress() const;

    // Queues bytes to write after those queued before (no time-out). The buffer is kept, not
    // copied, until written. Writes on a socket that is not connected are dropped.
    void writeData(std::shared_ptr<const Bytes> data, long tag);
    // Queues pieces to write one after another, as one write under `tag`. `owner` keeps the bytes
    // the pieces view alive until they are written; they are not copied.
    void writePieces(std::shared_ptr<const void> owner, std::vector<ByteView> pieces, long tag);
    // Delivers every chunk that arrives from now on, or from the connection on when called before.
    void startReading();

    // Back-pressure. Every chunk delivered counts as held by the delegate until it releases its
    // bytes; while the delegate holds `limit` bytes or more, nothing more is read (the peer then
    // waits on TCP's window) and reading resumes once releases bring the count below. No limit
    // unless set; set it before reading starts.
    void setReceiveLimit(size_t limit);
    // The delegate keeps `bytes` more than it was handed (data it holds in another form), or lets
    // go of `bytes` it held. Any thread.
    void holdReceived(size_t bytes);
    void releaseReceived(size_t bytes);
    size_t receivedHeld() const { return receivedHeld_.load(); }
    // Closes the connection; queued writes are dropped. The delegate hears socketDidDisconnect
    // without an error unless detached first.
    void disconnect();
    // No event reaches the delegate any more.
    void detach();

private:
    struct Io;
    explicit AsyncSocket(std::weak_ptr<AsyncSocketDelegate> delegate);
    bool beginConnect(Duration timeout);
    void onConnectTimeout();
    void cancelConnectTimer();  // under mutex_
    // I/O thread only.
    void onConnected(const std::error_code& code, const asio::ip::basic_endpoint<asio::ip::tcp>& endpoint);
    void writeQueued();
    void readNext();
    void resumeReading();
    void finish(const std::optional<Error>& error);
    // Runs `event` on the main loop with the delegate, unless detached by then.
    template <class Event>
    void deliver(Event event);

    struct Outgoing {
        std::shared_ptr<const void> owner;
        ByteView bytes;
        long tag;
    };
    // Writes queued by any thread and not yet taken by the I/O thread; one post takes them all.
    void takeOutgoing();

    std::unique_ptr<Io> io_;
    std::mutex outgoingMutex_;
    std::vector<Outgoing> outgoing_;
    bool takePosted_ = false;
    std::atomic<bool> used_{false};
    std::atomic<bool> connected_{false};
    std::atomic<size_t> receiveLimit_{SIZE_MAX};
    std::atomic<size_t> receivedHeld_{0};
    mutable std::mutex mutex_;
    std::weak_ptr<AsyncSocketDelegate> delegate_;
    std::optional<SocketAddress> remote_;
    TimerId connectTimer_ = 0;
};

}  // namespace quenta
