#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Core/Network/Legacy/TargetAction.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Net/AsyncSocketDelegate.h"

namespace quenta {

// A plain way to talk over the main connection: writes go out on the shared message manager's
// socket, and every chunk received is handed to the target's action. It never opens a
// connection of its own.
//
// The socket events are the main loop's; every other operation may be called from any thread.
class KqServerSocket : public AsyncSocketDelegate, public std::enable_shared_from_this<KqServerSocket> {
public:
    using Action = TargetAction::Action;

    // The one instance, created on first use with the main connection's socket of that moment.
    static std::shared_ptr<KqServerSocket> getInstance();
    // Forgets the instance (tests).
    static void resetInstance();

    // Takes the shared message manager's current socket (not retained).
    void init();
    // init(), then initDelegate().
    void initWithDelegate(std::weak_ptr<void> delegate, Action action);
    void initDelegate(std::weak_ptr<void> delegate, Action action);

    // Opens nothing: the main connection is the session's to open.
    bool openConnection(const std::string& host, uint16_t port);
    // Writes on the socket, then asks it for data.
    void writeData(Bytes data);
    bool isConnected() const;
    // Closes the socket, which ends the main connection.
    void disconnectSocket();

    std::weak_ptr<void> delegate() const { return target_.target(); }
    void setDelegate(std::weak_ptr<void> delegate) { target_.setTarget(std::move(delegate)); }
    Action action() const { return target_.action(); }
    void setAction(Action action) { target_.setAction(std::move(action)); }
    int32_t pulseTag() const { return pulseTag_.load(); }
    void setPulseTag(int32_t tag) { pulseTag_.store(tag); }

    // Socket events: a connect and each read ask for more data, each chunk goes to the action, and
    // a closed socket is reported to the settings store.
    void socketDidConnect(const std::shared_ptr<AsyncSocket>& socket, const SocketAddress& remote) override;
    void socketDidReadData(const std::shared_ptr<AsyncSocket>& socket, Bytes data) override;
    void socketDidWriteData(const std::shared_ptr<AsyncSocket>& socket, size_t length, long tag) override;
    void socketDidDisconnect(const std::shared_ptr<AsyncSocket>& socket, const std::optional<Error>& error) override;

private:
    KqServerSocket() = default;
    std::shared_ptr<AsyncSocket> socket() const;

    mutable std::mutex mutex_;
    std::weak_ptr<AsyncSocket> asyncSocket_;
    TargetAction target_;
    std::atomic<int32_t> pulseTag_{0};
};

}  // namespace quenta
