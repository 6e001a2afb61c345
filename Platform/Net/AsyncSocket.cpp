/*
 * Runs one TCP connection on the I/O thread and hands its events to a delegate on the main loop.
 * Public calls post their work to the I/O thread, where Io is used without a lock; mutex_ guards
 * the delegate, remote address and connect timer, and outgoingMutex_ the writes not yet taken.
 * Once connected, reads and writes run as two chains, where a completion handler starts the next
 * step. A failed connect, a time-out, a lost connection and disconnect() all end in finish().
 * Posted work and socket handlers hold a shared pointer, so the socket outlives them.
 */
#include "Platform/Net/AsyncSocket.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/IoThread.h"

namespace quenta {

namespace {
constexpr size_t kReadChunk = 64 * 1024;
// One gathered write takes at most this many queued buffers.
constexpr size_t kMaxGather = 256;

Error errorFrom(const asio::error_code& code) {
    if (code == asio::error::eof) return {AsyncSocket::kErrorDomain, AsyncSocket::kClosedByPeer, "closed by the peer"};
    // The delegate is promised a code above 0, so a value of 0 or less becomes 1.
    return {AsyncSocket::kErrorDomain, std::max(code.value(), 1), code.message()};
}
}  // namespace

// State touched only on the I/O thread.
struct AsyncSocket::Io {
    // One queued piece. `offset` counts the bytes already sent, and `owner` keeps the viewed
    // memory alive until the piece is popped.
    struct PendingWrite {
        std::shared_ptr<const void> owner;
        ByteView bytes;
        size_t offset;
        long tag;
    };

    asio::ip::tcp::socket socket{IoThread::context()};
    asio::ip::tcp::resolver resolver{IoThread::context()};
    bool connected = false;
    bool closed = false;
    bool reading = false;  // asked for; starts with the connection
    bool readPaused = false;  // the delegate holds the receive limit
    bool writing = false;
    // One buffer is enough because a new read starts only after the last one's bytes are copied
    // out.
    std::array<uint8_t, kReadChunk> readBuffer{};
    std::deque<PendingWrite> writes;
};

std::shared_ptr<AsyncSocket> AsyncSocket::create(std::weak_ptr<AsyncSocketDelegate> delegate) {
    return std::shared_ptr<AsyncSocket>(new AsyncSocket(std::move(delegate)));
}

AsyncSocket::AsyncSocket(std::weak_ptr<AsyncSocketDelegate> delegate)
    : io_(std::make_unique<Io>()), delegate_(std::move(delegate)) {}

AsyncSocket::~AsyncSocket() {
    {
        std::lock_guard lock(mutex_);
        cancelConnectTimer();
    }
    // The connection belongs to the I/O thread: it is closed and freed there, never while that
    // thread may be waiting on it.
    if (!IoThread::isCurrent() && !IoThread::hasEnded()) {
        // Moving Io into the handler hands over its ownership. On the I/O thread itself, or after
        // that thread has ended, Io is freed with the socket instead.
        asio::post(IoThread::context(), [io = std::move(io_)] {
            asio::error_code ignored;
            io->resolver.cancel();
            io->socket.close(ignored);
        });
    }
}

// The main loop is touched only while a connect timer is armed.
void AsyncSocket::cancelConnectTimer() {
    if (!connectTimer_) return;
    RunLoop::main().cancel(connectTimer_);
    connectTimer_ = 0;
}

// Checks the delegate twice: before posting, and again on the main loop, since detach() may come
// between the two.
template <class Event>
void AsyncSocket::deliver(Event event) {
    // A detached socket posts nothing, so it never reaches a loop its owner has left; the lock
    // makes detach() wait for a post under way.
    std::lock_guard lock(mutex_);
    if (delegate_.expired()) return;
    RunLoop::main().post([self = shared_from_this(), event = std::move(event)]() mutable {
        std::shared_ptr<AsyncSocketDelegate> delegate;
        {
            // Released before the event runs, so the delegate can call detach() or disconnect()
            // from inside it without deadlocking on mutex_.
            std::lock_guard lock(self->mutex_);
            delegate = self->delegate_.lock();
        }
        if (delegate) event(*delegate, self);
    });
}

bool AsyncSocket::beginConnect(Duration timeout) {
    // The exchange lets one caller claim the socket even when two threads connect at once.
    if (used_.exchange(true)) return false;
    std::lock_guard lock(mutex_);
    // Held weakly, so a waiting timer does not keep a dropped socket alive.
    connectTimer_ = RunLoop::main().postAfter(timeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->onConnectTimeout();
    });
    return true;
}

bool AsyncSocket::connectToHost(const std::string& host, uint16_t port, Duration timeout) {
    // The host is tested first, so an empty one does not use the socket up.
    if (host.empty() || !beginConnect(timeout)) return false;
    asio::post(IoThread::context(), [self = shared_from_this(), host, port] {
        Io& io = *self->io_;
        // A disconnect() from another thread can post its finish() ahead of this work.
        if (io.closed) return;
        io.resolver.async_resolve(host, std::to_string(port), [self](const asio::error_code& code, auto results) {
            Io& io = *self->io_;
            // A cancelled lookup still calls its handler; by then finish() has reported the end.
            if (io.closed) return;
            if (code) {
                self->finish(Error{kErrorDomain, kHostNotFound, code.message()});
                return;
            }
            // Tries the resolved addresses in turn until one connects. The one connect timer
            // covers the lookup and all these attempts.
            asio::async_connect(io.socket, results,
                                [self](const asio::error_code& code, const asio::ip::tcp::endpoint& endpoint) {
                                    self->onConnected(code, endpoint);
                                });
        });
    });
    return true;
}

bool AsyncSocket::connectToAddress(const SocketAddress& address, Duration timeout) {
    asio::error_code invalid;
    const auto ip = asio::ip::make_address(address.ip, invalid);
    // Parsed before beginConnect(), so a malformed address leaves the socket unused.
    if (invalid || !beginConnect(timeout)) return false;
    asio::post(IoThread::context(), [self = shared_from_this(), endpoint = asio::ip::tcp::endpoint(ip, address.port)] {
        Io& io = *self->io_;
        if (io.closed) return;
        io.socket.async_connect(endpoint, [self, endpoint](const asio::error_code& code) {
            self->onConnected(code, endpoint);
        });
    });
    return true;
}

void AsyncSocket::onConnected(const asio::error_code& code, const asio::ip::tcp::endpoint& endpoint) {
    Io& io = *io_;
    if (io.closed) return;
    if (code) {
        finish(errorFrom(code));
        return;
    }
    io.connected = true;
    asio::error_code ignored;
    // Sends small writes at once instead of holding them back to be joined. The connection works
    // without it, so a failure is ignored.
    io.socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    const SocketAddress remote{endpoint.address().to_string(), endpoint.port()};
    {
        std::lock_guard lock(mutex_);
        remote_ = remote;
        cancelConnectTimer();
    }
    connected_ = true;
    // startReading() came before the connection. The read's handler cannot run until this function
    // returns, so socketDidConnect is still posted ahead of any data.
    if (io.reading) readNext();
    deliver([remote](AsyncSocketDelegate& delegate, const std::shared_ptr<AsyncSocket>& self) {
        delegate.socketDidConnect(self, remote);
    });
}

void AsyncSocket::onConnectTimeout() {
    asio::post(IoThread::context(), [self = shared_from_this()] {
        // Checked on the I/O thread because the connect may have completed after the timer fired.
        // If the socket is already closed, finish() does nothing.
        if (!self->io_->connected) self->finish(Error{kErrorDomain, kConnectTimedOut, "connect timed out"});
    });
}

std::optional<SocketAddress> AsyncSocket::connectedAddress() const {
    std::lock_guard lock(mutex_);
    return remote_;
}

void AsyncSocket::writeData(std::shared_ptr<const Bytes> data, long tag) {
    if (!data) return;
    // The view is taken first, as the move below leaves `data` null.
    const ByteView bytes(*data);
    writePieces(std::move(data), {bytes}, tag);
}

void AsyncSocket::writePieces(std::shared_ptr<const void> owner, std::vector<ByteView> pieces, long tag) {
    std::lock_guard lock(outgoingMutex_);
    const size_t queuedBefore = outgoing_.size();
    for (const ByteView piece : pieces) {
        // An empty piece must not enter the queue: with nothing else to send, its write would
        // complete with 0 bytes, never pop it and start again without end.
        if (!piece.empty()) outgoing_.push_back({owner, piece, tag});
    }
    // One post takes all that has gathered, so 100 writes made before the I/O thread wakes cost a
    // single post.
    if (outgoing_.size() == queuedBefore || takePosted_) return;
    takePosted_ = true;
    asio::post(IoThread::context(), [self = shared_from_this()] { self->takeOutgoing(); });
}

void AsyncSocket::takeOutgoing() {
    std::vector<Outgoing> taken;
    {
        std::lock_guard lock(outgoingMutex_);
        taken.swap(outgoing_);
        // Cleared under the same lock as the swap, so a write queued just after it posts a new
        // take.
        takePosted_ = false;
    }
    Io& io = *io_;
    // Returning frees `taken` and its owners; the dropped writes are not reported.
    if (!io.connected || io.closed) return;
    for (auto& write : taken) io.writes.push_back({std::move(write.owner), write.bytes, 0, write.tag});
    // A write under way continues the queue from its own handler. Starting a second here would
    // send the same bytes twice.
    if (!io.writing && !io.writes.empty()) writeQueued();
}

// Writes as much of the queue as one gathered write takes, then reports what went out per tag.
void AsyncSocket::writeQueued() {
    Io& io = *io_;
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(std::min(kMaxGather, io.writes.size()));
    for (size_t i = 0; i < io.writes.size() && buffers.size() < kMaxGather; ++i) {
        const auto& pending = io.writes[i];
        // Skips what an earlier partial write sent: a 100-byte piece at offset 30 offers 70 bytes.
        buffers.emplace_back(pending.bytes.data() + pending.offset, pending.bytes.size() - pending.offset);
    }
    io.writing = true;
    io.socket.async_write_some(buffers, [self = shared_from_this()](const asio::error_code& code, size_t written) {
        Io& io = *self->io_;
        io.writing = false;
        if (io.closed) return;
        if (code) {
            self->finish(errorFrom(code));
            return;
        }
        // Pieces of one write that went out together are reported as one step.
        std::vector<std::pair<long, size_t>> progress;
        // Spreads the written count over the queue. With pieces of 10 and 20 bytes under tag 1 and
        // 30 under tag 2, 40 written bytes report 30 for tag 1 and 10 for tag 2, and the last
        // piece stays in front at offset 10.
        while (written > 0) {
            auto& front = io.writes.front();
            const size_t taken = std::min(written, front.bytes.size() - front.offset);
            front.offset += taken;
            written -= taken;
            if (!progress.empty() && progress.back().first == front.tag) {
                progress.back().second += taken;
            } else {
                progress.emplace_back(front.tag, taken);
            }
            if (front.offset == front.bytes.size()) io.writes.pop_front();
        }
        // The next write's handler cannot run before this one returns, so progress is still
        // delivered in order.
        if (!io.writes.empty()) self->writeQueued();
        self->deliver([progress = std::move(progress)](AsyncSocketDelegate& delegate,
                                                       const std::shared_ptr<AsyncSocket>& socket) {
            for (const auto& [tag, length] : progress) delegate.socketDidWriteData(socket, length, tag);
        });
    });
}

void AsyncSocket::startReading() {
    asio::post(IoThread::context(), [self = shared_from_this()] {
        Io& io = *self->io_;
        // A second call must not start a second read into the shared buffer.
        if (io.closed || io.reading) return;
        io.reading = true;
        if (io.connected) self->readNext();
    });
}

void AsyncSocket::readNext() {
    Io& io = *io_;
    io.socket.async_read_some(asio::buffer(io.readBuffer), [self = shared_from_this()](const asio::error_code& code,
                                                                                        size_t length) {
        Io& io = *self->io_;
        if (io.closed) return;
        if (code) {
            self->finish(errorFrom(code));
            return;
        }
        Bytes chunk(io.readBuffer.begin(), io.readBuffer.begin() + static_cast<std::ptrdiff_t>(length));
        // Counted before the delegate can release it; a release that crosses below the limit
        // meanwhile posts resumeReading(), which runs after this handler.
        const size_t held = self->receivedHeld_ += length;
        self->deliver([chunk = std::move(chunk)](AsyncSocketDelegate& delegate,
                                                 const std::shared_ptr<AsyncSocket>& socket) mutable {
            delegate.socketDidReadData(socket, std::move(chunk));
        });
        // The limit is tested after a chunk is counted, so the held bytes can pass it. With a
        // limit of 100000 and chunks of 65536, the second chunk brings 131072 and pauses reading.
        if (held >= self->receiveLimit_.load()) {
            io.readPaused = true;
        } else {
            self->readNext();
        }
    });
}

void AsyncSocket::resumeReading() {
    Io& io = *io_;
    // Tested again here because holdReceived() may have raised the count since the post, or an
    // earlier resume may have restarted reading.
    if (io.closed || !io.readPaused || receivedHeld_.load() >= receiveLimit_.load()) return;
    io.readPaused = false;
    readNext();
}

void AsyncSocket::setReceiveLimit(size_t limit) { receiveLimit_ = limit; }

void AsyncSocket::holdReceived(size_t bytes) { receivedHeld_ += bytes; }

void AsyncSocket::releaseReceived(size_t bytes) {
    const size_t before = receivedHeld_.fetch_sub(bytes);
    const size_t limit = receiveLimit_.load();
    // Only the release that crosses the limit posts. With a limit of 100 and 130 held, releasing
    // 20 leaves 110 and posts nothing; 20 more leaves 90 and resumes. Releasing more than is held
    // would wrap the unsigned count.
    if (before >= limit && before - bytes < limit) {
        asio::post(IoThread::context(), [self = shared_from_this()] { self->resumeReading(); });
    }
}

void AsyncSocket::disconnect() {
    // A socket that never started connecting has nothing to close.
    if (!used_.exchange(true)) return;
    {
        std::lock_guard lock(mutex_);
        cancelConnectTimer();
    }
    asio::post(IoThread::context(), [self = shared_from_this()] { self->finish(std::nullopt); });
}

void AsyncSocket::detach() {
    std::lock_guard lock(mutex_);
    delegate_.reset();
}

void AsyncSocket::finish(const std::optional<Error>& error) {
    Io& io = *io_;
    // Several endings can arrive, such as a time-out and then disconnect(); the first one wins and
    // the delegate hears one socketDidDisconnect.
    if (io.closed) return;
    // Set before the close, whose aborted reads and writes still call their handlers; those see
    // the flag and return.
    io.closed = true;
    io.connected = false;
    connected_ = false;
    io.writes.clear();
    asio::error_code ignored;
    io.resolver.cancel();
    io.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    io.socket.close(ignored);
    {
        std::lock_guard lock(mutex_);
        cancelConnectTimer();
    }
    deliver([error](AsyncSocketDelegate& delegate, const std::shared_ptr<AsyncSocket>& self) {
        delegate.socketDidDisconnect(self, error);
    });
}

}  // namespace quenta
