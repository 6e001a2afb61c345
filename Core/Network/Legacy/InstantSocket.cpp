/*
 * Keeps one socket to the service, queues writes until it is connected and cuts the received bytes
 * into size-prefixed frames for the target's action. A close swaps in a fresh socket, and events
 * are checked against the current one, so late events of an old socket change nothing. `mutex_`
 * covers the socket, the connected flag and the queued writes; the receive buffer is used by the
 * socket events alone. getRandom() shows the usual path: open, then write without waiting for the
 * connect.
 */
#include "Core/Network/Legacy/InstantSocket.h"

#include <cstdint>
#include <utility>

#include "Core/Network/MessageManager.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Protocol/ProtocolGetRandom.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Net/AsyncSocket.h"

namespace quenta {

namespace {
// A frame's declared size leaves out this field, so a declared 5 means 9 bytes in all.
constexpr size_t kSizeField = 4;

std::mutex instantSocketMutex;
std::shared_ptr<InstantSocket>& sharedInstantSocket() {
    static std::shared_ptr<InstantSocket> instance;
    return instance;
}

int32_t readSignedBigEndian32(const uint8_t* bytes) {
    // Widened to unsigned before the shift, since a first byte of 0x80 or more would not fit a
    // signed int. 00 00 01 02 gives 258, FF FF FF FF gives -1.
    const uint32_t value = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
    return static_cast<int32_t>(value);
}
}  // namespace

std::shared_ptr<InstantSocket> InstantSocket::getInstance() {
    std::lock_guard lock(instantSocketMutex);
    auto& instance = sharedInstantSocket();
    if (!instance) {
        instance.reset(new InstantSocket());
        // Needs the shared_ptr to exist already, because newSocket() calls shared_from_this(); the
        // constructor could not do this.
        instance->init();
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

void InstantSocket::resetInstance() {
    std::shared_ptr<InstantSocket> previous;
    std::lock_guard lock(instantSocketMutex);
    previous = std::move(sharedInstantSocket());
}

void InstantSocket::init() {
    auto socket = newSocket();
    std::lock_guard lock(mutex_);
    asyncSocket_ = std::move(socket);
}

InstantSocket::~InstantSocket() {
    if (asyncSocket_) {
        asyncSocket_->detach();
        asyncSocket_->disconnect();
    }
}

std::shared_ptr<AsyncSocket> InstantSocket::newSocket() {
    return AsyncSocket::create(std::static_pointer_cast<AsyncSocketDelegate>(shared_from_this()));
}

bool InstantSocket::isCurrent(const std::shared_ptr<AsyncSocket>& socket) const {
    std::lock_guard lock(mutex_);
    return socket == asyncSocket_;
}

void InstantSocket::initDelegate(std::weak_ptr<void> delegate, Action action) {
    target_.set(std::move(delegate), std::move(action));
}

bool InstantSocket::openConnection(const std::string& host, uint16_t port) {
    std::shared_ptr<AsyncSocket> socket;
    {
        std::lock_guard lock(mutex_);
        socket = asyncSocket_;
    }
    return socket->connectToHost(host, port, kNoTimeout);
}

void InstantSocket::writeData(Bytes data) {
    auto bytes = std::make_shared<const Bytes>(std::move(data));
    std::lock_guard lock(mutex_);
    // Under the lock, so that writes queued before the connect leave before later ones.
    if (connected_) {
        asyncSocket_->writeData(std::move(bytes), kTag);
    } else {
        unsentWrites_.push_back(std::move(bytes));
    }
    asyncSocket_->startReading();
}

bool InstantSocket::isConnected() const {
    std::lock_guard lock(mutex_);
    return connected_;
}

void InstantSocket::disconnectSocket() {
    auto fresh = newSocket();
    std::shared_ptr<AsyncSocket> closed;
    {
        std::lock_guard lock(mutex_);
        // From here on, events of the old socket fail the comparison with asyncSocket_.
        // `received_` is left to the main loop; socketDidConnect() empties it before new data
        // comes.
        closed = std::exchange(asyncSocket_, std::move(fresh));
        connected_ = false;
        unsentWrites_.clear();
    }
    closed->detach();
    closed->disconnect();
}

void InstantSocket::getRandom(const std::string& loginName) {
    ProtocolGetRandom request;
    request.setLoginName(loginName);
    // The result is ignored: on an open connection this returns false and the request goes out on
    // it; before the connect the request waits in unsentWrites_.
    openConnection(ServiceAddress::host(), ServiceAddress::port());
    request.pack();
    writeData(request.packingData());
}

void InstantSocket::socketDidConnect(const std::shared_ptr<AsyncSocket>& socket, const SocketAddress&) {
    std::lock_guard lock(mutex_);
    if (socket != asyncSocket_) return;
    received_.clear();
    connected_ = true;
    for (auto& bytes : unsentWrites_) socket->writeData(std::move(bytes), kTag);
    unsentWrites_.clear();
    socket->startReading();
}

void InstantSocket::socketDidReadData(const std::shared_ptr<AsyncSocket>& socket, Bytes data) {
    if (!isCurrent(socket)) return;
    received_.insert(received_.end(), data.begin(), data.end());
    // Frames are cut out before any is delivered, so an action that runs the loop finds the buffer
    // in order.
    std::vector<Bytes> frames;
    const uint64_t maxFrame = PacketLimits::current().maxFrameSize;
    size_t position = 0;
    while (received_.size() - position >= kSizeField) {
        const int32_t declared = readSignedBigEndian32(received_.data() + position);
        // The sign test must come first: -1 cast to 64 bits plus 4 wraps round to 3 and would pass
        // the limit.
        if (declared < 0 || static_cast<uint64_t>(declared) + kSizeField > maxFrame) {
            // Not a frame of this protocol: nothing after it can be framed either.
            received_.clear();
            position = 0;
            break;
        }
        const size_t frameSize = static_cast<size_t>(declared) + kSizeField;
        if (received_.size() - position < frameSize) break;
        const auto begin = received_.begin() + static_cast<std::ptrdiff_t>(position);
        frames.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(frameSize));
        position += frameSize;
    }
    // With 11 bytes received and a first declared size of 5, one 9-byte frame is cut and the last
    // 2 bytes stay for the next chunk. After a bad size `position` is 0 and the buffer empty, so
    // nothing is erased, and frames cut earlier are still delivered.
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(position));
    for (const auto& frame : frames) target_.perform(frame);
    socket->startReading();
}

void InstantSocket::socketDidWriteData(const std::shared_ptr<AsyncSocket>&, size_t, long) {}

void InstantSocket::socketDidDisconnect(const std::shared_ptr<AsyncSocket>& socket, const std::optional<Error>&) {
    std::lock_guard lock(mutex_);
    if (socket != asyncSocket_) return;
    // A socket closed by disconnectSocket() was replaced there and has returned above; here the
    // closed one is replaced, so that openConnection() can be called again.
    asyncSocket_ = newSocket();
    connected_ = false;
    unsentWrites_.clear();
    received_.clear();
}

}  // namespace quenta
