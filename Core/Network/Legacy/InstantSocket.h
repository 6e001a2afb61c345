#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/Network/Legacy/TargetAction.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Net/AsyncSocketDelegate.h"

namespace quenta {

// A connection of its own to the service that hands each complete received frame (its 4-byte
// size field included) to the target's action.
//
// Writes made before the connection is up go out once it is; a closed connection drops them and
// the bytes of an unfinished frame, and the next openConnection() starts on a fresh socket. A size
// field that is negative or above the transport's frame cap discards what was received so far.
//
// The socket events run on the main loop; every other operation may be called from any thread.
class InstantSocket : public AsyncSocketDelegate, public std::enable_shared_from_this<InstantSocket> {
public:
    using Action = TargetAction::Action;
    static constexpr long kTag = -1;
    // Connecting has no time-out of its own; the system gives up on an unanswered connect first.
    static constexpr auto kNoTimeout = std::chrono::hours(24);

    // The one instance, created on first use.
    static std::shared_ptr<InstantSocket> getInstance();
    // Closes and forgets the instance (tests).
    static void resetInstance();
    ~InstantSocket() override;

    void initDelegate(std::weak_ptr<void> delegate, Action action);

    // Starts connecting; false when the socket is already connected or connecting.
    bool openConnection(const std::string& host, uint16_t port);
    // Writes once connected, then asks for data.
    void writeData(Bytes data);
    // Whether the connect has been reported and the close not yet (as the socket events tell).
    bool isConnected() const;
    void disconnectSocket();
    // Connects to the service and sends it the random-number request for `loginName`.
    void getRandom(const std::string& loginName);

    std::weak_ptr<void> delegate() const { return target_.target(); }
    void setDelegate(std::weak_ptr<void> delegate) { target_.setTarget(std::move(delegate)); }
    Action action() const { return target_.action(); }
    void setAction(Action action) { target_.setAction(std::move(action)); }

    // Socket events of the current socket (those of a socket it has replaced are ignored).
    void socketDidConnect(const std::shared_ptr<AsyncSocket>& socket, const SocketAddress& remote) override;
    // Appends the chunk to what was received and delivers every frame now complete.
    void socketDidReadData(const std::shared_ptr<AsyncSocket>& socket, Bytes data) override;
    void socketDidWriteData(const std::shared_ptr<AsyncSocket>& socket, size_t length, long tag) override;
    void socketDidDisconnect(const std::shared_ptr<AsyncSocket>& socket, const std::optional<Error>& error) override;

private:
    InstantSocket() = default;
    void init();
    std::shared_ptr<AsyncSocket> newSocket();
    bool isCurrent(const std::shared_ptr<AsyncSocket>& socket) const;

    mutable std::mutex mutex_;
    std::shared_ptr<AsyncSocket> asyncSocket_;
    bool connected_ = false;  // the current socket's connect was reported, its close not yet
    std::vector<std::shared_ptr<const Bytes>> unsentWrites_;

    TargetAction target_;
    Bytes received_;  // main loop: bytes of frames not complete yet
};

}  // namespace quenta
