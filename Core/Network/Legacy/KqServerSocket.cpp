/*
 * Lets a caller send and receive raw bytes on the message manager's socket without making one.
 * init() looks that socket up and keeps only a weak pointer, which socket() turns into a strong
 * one for each write, check or close; once no owner is left, these do nothing or answer false.
 * Incoming chunks reach the caller through target_, which has its own lock, separate from mutex_.
 */
#include "Core/Network/Legacy/KqServerSocket.h"

#include <utility>

#include "Core/Network/MessageManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Net/AsyncSocket.h"

namespace quenta {

namespace {
// Writes that belong to no request: the message manager, whose socket this is, reads a tag of 0 or
// more as the sequence number of one of its pending requests.
constexpr long kUntrackedWriteTag = -1;

std::mutex kqServerSocketMutex;
std::shared_ptr<KqServerSocket>& sharedKqServerSocket() {
    static std::shared_ptr<KqServerSocket> instance;
    return instance;
}
}  // namespace

std::shared_ptr<KqServerSocket> KqServerSocket::getInstance() {
    // Held through init(), so a second thread cannot get the instance before its socket is looked
    // up.
    std::lock_guard lock(kqServerSocketMutex);
    auto& instance = sharedKqServerSocket();
    if (!instance) {
        instance.reset(new KqServerSocket());
        instance->init();
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

void KqServerSocket::resetInstance() {
    // Declared before the lock, so destroyed after it: if this was the last owner, the destructor
    // runs with the mutex free.
    std::shared_ptr<KqServerSocket> previous;
    std::lock_guard lock(kqServerSocketMutex);
    previous = std::move(sharedKqServerSocket());
}

void KqServerSocket::init() {
    // Fetched before mutex_ is taken, so the message manager's own locks are not acquired under
    // it.
    auto socket = MessageManager::getInstance()->getInnerSocket();
    std::lock_guard lock(mutex_);
    asyncSocket_ = std::move(socket);
}

void KqServerSocket::initWithDelegate(std::weak_ptr<void> delegate, Action action) {
    init();
    initDelegate(std::move(delegate), std::move(action));
}

void KqServerSocket::initDelegate(std::weak_ptr<void> delegate, Action action) {
    target_.set(std::move(delegate), std::move(action));
}

bool KqServerSocket::openConnection(const std::string& /*host*/, uint16_t /*port*/) { return false; }

std::shared_ptr<AsyncSocket> KqServerSocket::socket() const {
    std::lock_guard lock(mutex_);
    return asyncSocket_.lock();
}

void KqServerSocket::writeData(Bytes data) {
    const auto socket = this->socket();
    if (!socket) return;
    socket->writeData(std::make_shared<const Bytes>(std::move(data)), kUntrackedWriteTag);
    socket->startReading();
}

bool KqServerSocket::isConnected() const {
    const auto socket = this->socket();
    return socket && socket->isConnected();
}

void KqServerSocket::disconnectSocket() {
    if (const auto socket = this->socket()) socket->disconnect();
}

void KqServerSocket::socketDidConnect(const std::shared_ptr<AsyncSocket>& socket, const SocketAddress&) {
    socket->startReading();
}

void KqServerSocket::socketDidReadData(const std::shared_ptr<AsyncSocket>& socket, Bytes data) {
    // The next read is asked for after the action returns, so a slow action delays it.
    target_.perform(data);
    socket->startReading();
}

void KqServerSocket::socketDidWriteData(const std::shared_ptr<AsyncSocket>&, size_t, long) {}

void KqServerSocket::socketDidDisconnect(const std::shared_ptr<AsyncSocket>&, const std::optional<Error>&) {
    HVSettings::getInstance()->updateStatusWithClosedSocket();
}

}  // namespace quenta
