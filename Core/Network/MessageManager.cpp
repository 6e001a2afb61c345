/*
 * Carries a connection from connect to reply. Racing attempts wait in preConnectSockets_ until one
 * becomes socket_; a request is numbered into messages_, started on the main loop and written by
 * sendMessageInner(); received chunks pass through the serial queue dq_ to the decoder, whose
 * callbacks match replies to the table by number. tableMutex_ guards the request lists,
 * stateMutex_ the sockets, address, session and handlers. Neither is held while an outcome is
 * reported or a notification posted, so code called from there can use the manager again.
 */
#include "Core/Network/MessageManager.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "Core/Network/ClientMessageInfo.h"
#include "Core/Network/DeliveryBatch.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Sequencer.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StderrReport.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/AsyncSocket.h"

namespace quenta {

namespace {
// Write tag of bytes whose progress nobody follows: the heart-beat, and requests whose delegate
// has no progress handler (their writes then cost no look-up in the table).
constexpr long kUntrackedWriteTag = -1;

// The main connection. When the program exits it stops receiving before it is released: a
// decoding step under way could otherwise keep it alive, still hearing its sockets, while the
// main loop it posts to is destroyed.
struct MainConnection {
    std::shared_ptr<MessageManager> manager;
    ~MainConnection() {
        if (manager) manager->stopReceiving();
    }
};

std::mutex instanceMutex;
std::shared_ptr<MessageManager>& sharedInstance() {
    static MainConnection instance;
    return instance.manager;
}

// The program's exit closes every connection still alive, newest first (each registers by its
// own address): it stops hearing its sockets and fails what it still awaited.
void closeAtExit(const std::shared_ptr<MessageManager>& manager) {
    ProgramShutdown::add(ProgramShutdown::Step::CloseConnections, manager.get(),
                         [weak = std::weak_ptr(manager)] {
                             if (const auto alive = weak.lock()) {
                                 // Receiving stops first, so the requests failed next are those
                                 // that no decoded reply has already taken.
                                 alive->stopReceiving();
                                 alive->inValidAllTask();
                             }
                         });
}
}  // namespace

std::shared_ptr<MessageManager> MessageManager::getInstance() {
    std::lock_guard lock(instanceMutex);
    auto& instance = sharedInstance();
    if (!instance) {
        instance = create();
        // resetInstance() is registered for the program's exit and for a state reset; whichever
        // runs second finds the pointer empty and releases nothing.
        ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &instance, [] { resetInstance(); });
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

void MessageManager::resetInstance() {
    // Destroyed after the lock, being declared before it: the last release closes sockets and ends
    // the decode queue, and a getInstance() call during that must not find instanceMutex held.
    std::shared_ptr<MessageManager> previous;
    std::lock_guard lock(instanceMutex);
    previous = std::move(sharedInstance());
}

std::shared_ptr<MessageManager> MessageManager::create() {
    // A shared_ptr owns the object before init() runs, because newSocket() calls
    // shared_from_this(), which throws on an object without such an owner.
    std::shared_ptr<MessageManager> manager(new MessageManager());
    manager->init();
    closeAtExit(manager);
    return manager;
}

MessageManager::MessageManager() : serviceHost_(ServiceAddress::host()), dq_(std::make_shared<SerialQueue>("ttttt")) {}

void MessageManager::init() {
    // This first socket is not connected. It makes socket_ non-null from the start, by which
    // socketDidDisconnect() tells a failed attempt from an ended connection.
    socket_ = newSocket();
    readAddress();
}

MessageManager::~MessageManager() {
    if (dq_->isCurrent()) {
        // The last owner let go during a decoding step: the queue cannot stop its own thread, so
        // another thread stops it once this step is over (a thread of its own: the pools may
        // already be closed at the program's exit).
        std::thread([queue = std::move(dq_)] {}).detach();
    }
    // No strong owner is left here, so the weak pointers in decoding steps still queued fail to
    // lock and those steps do nothing. After the branch above, dq_ is already empty and this has
    // no effect.
    dq_.reset();
    detachSockets();
}

void MessageManager::stopReceiving() {
    // Detaching comes first, so no further chunk is queued; the empty sync() then returns once the
    // steps queued earlier have run. On the decode queue itself that would be waiting for the
    // caller's own step, so it is left out.
    detachSockets();
    if (!dq_->isCurrent()) dq_->sync([] {});
}

void MessageManager::detachSockets() {
    std::vector<std::shared_ptr<AsyncSocket>> sockets;
    {
        std::lock_guard lock(stateMutex_);
        sockets.swap(preConnectSockets_);
        if (socket_) sockets.push_back(std::move(socket_));
    }
    // detach() goes before disconnect() so that the close is not reported back to this manager.
    for (auto& socket : sockets) {
        socket->detach();
        socket->disconnect();
    }
}

std::shared_ptr<AsyncSocket> MessageManager::newSocket() {
    // The delegate base is private: the pointer to it is made here, where it is accessible.
    std::shared_ptr<AsyncSocketDelegate> self(shared_from_this(), static_cast<AsyncSocketDelegate*>(this));
    auto socket = AsyncSocket::create(self);
    socket->setReceiveLimit(PacketLimits::current().maxUndeliveredSize);
    return socket;
}

bool MessageManager::openConnection(const std::string& /*host*/, uint16_t port) {
    if (isConnected()) return true;
    // Each attempt has a socket of its own, listed before it starts so that clearAllExistSock()
    // can close it if another attempt wins.
    auto socket = newSocket();
    std::optional<SocketAddress> address;
    std::string host;
    {
        std::lock_guard lock(stateMutex_);
        preConnectSockets_.push_back(socket);
        address = lastLoginAddress_;
        host = serviceHost_;
    }
    bool started;
    if (address) {
        started = socket->connectToAddress(*address, kConnectTimeout);
    } else {
        started = socket->connectToHost(host, port, kConnectTimeout);
        // Reloads the stored address for later attempts. Example: an error with code 5 clears
        // lastLoginAddress_, the next call connects by host and reloads the address here, and the
        // call after that tries the address again. If the host connects, writeAddress() stores the
        // new one.
        readAddress();
    }
    if (!started) removeSocket(socket);
    return started;
}

bool MessageManager::isConnected() const {
    std::lock_guard lock(stateMutex_);
    // socket_ can hold a socket that is not connected, so a non-null pointer is not enough.
    return socket_ && socket_->isConnected();
}

void MessageManager::sendMessage(std::shared_ptr<ProtocolBase> message,
                                 std::shared_ptr<MessageManagerDelegate> delegate) {
    sendMessage(std::move(message), ResendTables::kDefault, std::move(delegate));
}

void MessageManager::sendMessage(std::shared_ptr<ProtocolBase> message, const ResendTable& intervals,
                                 std::shared_ptr<MessageManagerDelegate> delegate) {
    std::shared_ptr<ClientMessageInfo> displaced;
    bool startPosted;
    {
        // Numbered, registered and queued for its first write in one step, so that on this
        // connection the numbers go out in the order they were taken, from whichever thread.
        std::lock_guard lock(tableMutex_);
        const uint16_t seq = Sequencer::getInstance().getSeq();
        message->setHeaderSeq(seq);
        auto info = std::make_shared<ClientMessageInfo>(std::move(message), intervals, seq, std::move(delegate),
                                                        weak_from_this());
        // exchange() yields null for a free number and the earlier record for one still in use.
        // Example: 7 is pending when the 16-bit numbers come round to 7 again; the old record is
        // replaced here and fails below.
        displaced = std::exchange(messages_[seq], info);
        // A non-empty list means a main-loop task is posted and has not run yet. Example: of three
        // requests sent before the loop turns, the first posts the task, the other two only join
        // the list, and one startQueued() starts all three.
        startPosted = !starting_.empty();
        starting_.push_back(std::move(info));
    }
    if (!startPosted) {
        RunLoop::main().post([weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->startQueued();
        });
    }
    if (displaced) displaced->onError(kErrorTimeout);
}

void MessageManager::startQueued() {
    std::vector<std::shared_ptr<ClientMessageInfo>> starting;
    {
        std::lock_guard lock(tableMutex_);
        // Emptying the list under the lock makes the next sendMessage() post a new task, so a
        // request added during the loop below is not missed.
        starting.swap(starting_);
    }
    for (const auto& info : starting) info->start();
}

void MessageManager::sendMessageInner(const std::shared_ptr<ClientMessageInfo>& info) {
    std::shared_ptr<AsyncSocket> socket = getInnerSocket();
    if (socket && socket->isConnected()) {
        switch (admissionOf(*info)) {
            case Admission::Write: {
                // The socket keeps the message alive until its pieces are written; they are not copied.
                const auto& message = info->data();
                // A request that follows its progress is tagged with its number, by which
                // socketDidWriteData() finds it again.
                const long tag = info->reportsProgress() ? info->expectedReplyId() : kUntrackedWriteTag;
                socket->writePieces(message, message->packedPieces(), tag);
                return;
            }
            case Admission::WaitForSignIn: {
                // Its timer runs on: a sign-in that never comes ends it as a lost reply would.
                std::lock_guard lock(tableMutex_);
                // A request written again while it waits is already listed; a second entry would
                // send it twice after the sign-in.
                if (std::find(waitingForSignIn_.begin(), waitingForSignIn_.end(), info) == waitingForSignIn_.end()) {
                    waitingForSignIn_.push_back(info);
                }
                return;
            }
            case Admission::OtherSession:
                break;
        }
    }
    // The record is compared as well as the number: a request already answered or displaced gets
    // no second outcome, and a newer request under the same number is left alone.
    if (const auto removed = takeMessage(info->expectedReplyId(), info.get())) removed->onError(kErrorNotConnected);
}

MessageManager::Admission MessageManager::admissionOf(const ClientMessageInfo& info) const {
    std::lock_guard lock(stateMutex_);
    // Example: on a connection signed in as "A", a request of "A" or of no session is written and
    // one of "B" is refused; before the sign-in, both "A" and "B" wait.
    if (!signsIn_ || !info.session()) return Admission::Write;
    if (!connectionSession_) return Admission::WaitForSignIn;
    return *connectionSession_ == *info.session() ? Admission::Write : Admission::OtherSession;
}

void MessageManager::holdSessionRequestsUntilSignIn() {
    std::lock_guard lock(stateMutex_);
    signsIn_ = true;
}

void MessageManager::signedIn(const std::string& sessionId) {
    {
        std::lock_guard lock(stateMutex_);
        if (!signsIn_) return;
        // Set before the waiting requests are taken, because each passes through admissionOf()
        // again and would go back on the list while no session is set.
        connectionSession_ = sessionId;
    }
    failSessionRequests([&](const std::string& session) { return session != sessionId; });
    std::vector<std::shared_ptr<ClientMessageInfo>> waiting;
    {
        std::lock_guard lock(tableMutex_);
        waiting.swap(waitingForSignIn_);
    }
    if (waiting.empty()) return;
    RunLoop::main().post([weak = weak_from_this(), waiting = std::move(waiting)] {
        const auto self = weak.lock();
        if (!self) return;
        for (const auto& info : waiting) {
            bool pending;
            {
                std::lock_guard lock(self->tableMutex_);
                // A request may have timed out, failed or been displaced before this task runs.
                // Only the same record, still in the table, is written; the number alone could
                // name a newer request.
                const auto found = self->messages_.find(info->expectedReplyId());
                pending = found != self->messages_.end() && found->second == info;
            }
            if (pending) self->sendMessageInner(info);
        }
    });
}

void MessageManager::failSessionRequests(const std::function<bool(const std::string& session)>& stale) {
    std::vector<std::shared_ptr<ClientMessageInfo>> failed;
    {
        std::lock_guard lock(tableMutex_);
        // `stale` runs under tableMutex_ and must not call code that locks it again. Requests that
        // name no session are passed over without asking it.
        for (auto entry = messages_.begin(); entry != messages_.end();) {
            const auto& session = entry->second->session();
            if (session && stale(*session)) {
                failed.push_back(std::move(entry->second));
                entry = messages_.erase(entry);
            } else {
                ++entry;
            }
        }
        // Without this, a failed request would stay listed as waiting until the next sign-in.
        std::erase_if(waitingForSignIn_, [&](const auto& info) {
            return std::find(failed.begin(), failed.end(), info) != failed.end();
        });
    }
    for (const auto& info : failed) info->onError(kErrorNotConnected);
}

void MessageManager::endConnectionSession() {
    {
        std::lock_guard lock(stateMutex_);
        // A connection that does not sign in keeps its pending requests in the table when it ends,
        // whatever session they name.
        if (!signsIn_) return;
        connectionSession_.reset();
    }
    failSessionRequests([](const std::string&) { return true; });
}

std::shared_ptr<ClientMessageInfo> MessageManager::removeMessage(uint16_t seq) {
    std::lock_guard lock(tableMutex_);
    const auto found = messages_.find(seq);
    if (found == messages_.end()) return nullptr;
    // Taking the record out under the lock leaves one caller responsible for its outcome: a second
    // call for the same registration gets null.
    auto info = std::move(found->second);
    messages_.erase(found);
    return info;
}

std::shared_ptr<ClientMessageInfo> MessageManager::takeMessage(uint16_t seq, const ClientMessageInfo* expected) {
    std::lock_guard lock(tableMutex_);
    const auto found = messages_.find(seq);
    if (found == messages_.end() || found->second.get() != expected) return nullptr;
    auto info = std::move(found->second);
    messages_.erase(found);
    return info;
}

size_t MessageManager::pendingCount() const {
    std::lock_guard lock(tableMutex_);
    return messages_.size();
}

void MessageManager::inValidAllTask() {
    std::unordered_map<uint16_t, std::shared_ptr<ClientMessageInfo>> failed;
    {
        std::lock_guard lock(tableMutex_);
        // The swap leaves an empty table, so a request sent from one of the onError() calls below
        // is registered as new and not failed in the same pass.
        failed.swap(messages_);
        waitingForSignIn_.clear();
    }
    for (auto& [seq, info] : failed) info->onError(kErrorClosed);
}

void MessageManager::writeData(Bytes data) {
    std::shared_ptr<AsyncSocket> socket = getInnerSocket();
    // Without a connection the bytes are dropped, not kept for later.
    if (socket && socket->isConnected()) {
        socket->writeData(std::make_shared<const Bytes>(std::move(data)), kUntrackedWriteTag);
    }
}

void MessageManager::disconnectSocket(std::optional<Error> error) {
    std::shared_ptr<AsyncSocket> socket;
    {
        std::lock_guard lock(stateMutex_);
        // Leaves socket_ null, while attempts in preConnectSockets_ go on. The notification below
        // is posted even when there was no socket to close.
        socket = std::move(socket_);
    }
    if (socket) {
        socket->detach();
        socket->disconnect();
    }
    endConnectionSession();
    post(kDisconnectNotification, std::move(error));
}

std::shared_ptr<AsyncSocket> MessageManager::getInnerSocket() const {
    std::lock_guard lock(stateMutex_);
    return socket_;
}

std::optional<SocketAddress> MessageManager::lastLoginAddress() const {
    std::lock_guard lock(stateMutex_);
    return lastLoginAddress_;
}

void MessageManager::setLastLoginAddress(std::optional<SocketAddress> address) {
    std::lock_guard lock(stateMutex_);
    lastLoginAddress_ = std::move(address);
}

std::shared_ptr<PushHandler> MessageManager::dispatcher() const {
    std::lock_guard lock(stateMutex_);
    return dispatcher_;
}

void MessageManager::setDispatcher(std::shared_ptr<PushHandler> dispatcher) {
    std::lock_guard lock(stateMutex_);
    dispatcher_ = std::move(dispatcher);
}

void MessageManager::setResourceDownloadHandler(std::weak_ptr<ResourceDownloadHandler> handler) {
    std::lock_guard lock(stateMutex_);
    downloadHandler_ = std::move(handler);
}

void MessageManager::readAddress() {
    auto address = SocketAddress::fromString(UserDefaults::standard().getString(kLastLoginAddressKey));
    std::lock_guard lock(stateMutex_);
    lastLoginAddress_ = std::move(address);
}

void MessageManager::writeAddress(const SocketAddress& address) {
    {
        std::lock_guard lock(stateMutex_);
        // An empty lastLoginAddress_ equals no address, so after it was cleared the address is
        // stored again even if it is the same one.
        if (lastLoginAddress_ == address) return;
        lastLoginAddress_ = address;
    }
    UserDefaults::standard().setString(kLastLoginAddressKey, address.toString());
}

void MessageManager::removeSocket(const std::shared_ptr<AsyncSocket>& socket) {
    std::lock_guard lock(stateMutex_);
    std::erase(preConnectSockets_, socket);
}

void MessageManager::clearAllExistSock(const std::shared_ptr<AsyncSocket>& keep) {
    std::vector<std::shared_ptr<AsyncSocket>> others;
    {
        std::lock_guard lock(stateMutex_);
        // The list also holds `keep`, which is now socket_: it leaves the list with the rest but
        // is not closed.
        others.swap(preConnectSockets_);
    }
    for (auto& socket : others) {
        if (socket == keep) continue;
        socket->detach();
        socket->disconnect();
    }
}

void MessageManager::post(const char* name, std::optional<Error> error) {
    Dictionary userInfo;
    if (error) userInfo["err"] = *error;
    Notification notification(name, static_cast<MessageManager*>(this), std::move(userInfo));
    RunLoop& main = RunLoop::main();
    // On the main loop, observers run before post() returns; from another thread they run later,
    // on the loop. Callers must hold neither mutex, since an observer may call the manager back.
    if (main.isLoopThread()) {
        NotificationCenter::defaultCenter().post(notification);
    } else {
        main.post([notification] { NotificationCenter::defaultCenter().post(notification); });
    }
}

void MessageManager::socketDidConnect(const std::shared_ptr<AsyncSocket>& socket, const SocketAddress& remote) {
    std::shared_ptr<AsyncSocket> replaced;
    {
        std::lock_guard lock(stateMutex_);
        if (socket_ && socket_->isConnected()) {
            // Another attempt won: this one is closed.
            std::erase(preConnectSockets_, socket);
            socket->detach();
            socket->disconnect();
            return;
        }
        // The socket replaced here is not connected; on the first connect it is the one made by
        // init().
        replaced = std::exchange(socket_, socket);
        connectionSession_.reset();  // a new connection is signed in as no one
    }
    if (replaced) replaced->detach();
    clearAllExistSock(socket);
    writeAddress(remote);
    // Queued before startReading(), so on the serial queue it runs after the old connection's
    // chunks and before the new one's first. Otherwise half a frame of the old stream would be
    // joined to the new bytes.
    dq_->async([weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->decoder_.reInitBuffer();
    });
    post(kConnectNotification);
    socket->startReading();
}

void MessageManager::socketDidReadData(const std::shared_ptr<AsyncSocket>& socket, Bytes data) {
    // A chunk from a socket that is not the connection is not decoded, but its bytes are given
    // back so that they stop counting against that socket's receive limit.
    if (socket != getInnerSocket()) {
        socket->releaseReceived(data.size());
        return;
    }
    dq_->async([weak = weak_from_this(), socket, data = std::move(data)] {
        if (const auto self = weak.lock()) self->decode(socket, data);
    });
    post(kHeartbeatNotification);
}

void MessageManager::decode(const std::shared_ptr<AsyncSocket>& socket, const Bytes& data) {
    const size_t incompleteBefore = decoder_.heldBytes();
    // Created before decoding, because onMessage() is called from inside onReceiveData() and hands
    // its deliveries to DeliveryBatch.
    DeliveryBatch batch;
    decoder_.onReceiveData(data);
    // The chunk's bytes stop counting as received once decoded; those of the frames it completed
    // count until their handlers have run, an answer applied on a queue of its own included (until
    // it has been read). An incomplete frame held on does not count: it has its own bound, and
    // waiting for its rest must not stop the reading that brings it.
    const size_t completed = incompleteBefore + data.size() - decoder_.heldBytes();
    // Example: 100 bytes were held, 400 arrive and 50 remain, so 450 are completed. Holding the
    // 450 before releasing the chunk's 400 keeps the count from dipping in between; the 450 are
    // released when the batch is done.
    socket->holdReceived(completed);
    socket->releaseReceived(data.size());
    if (completed > 0) batch.whenDone([socket, completed] { socket->releaseReceived(completed); });
}

void MessageManager::socketDidWriteData(const std::shared_ptr<AsyncSocket>&, size_t length, long tag) {
    // The upper bound matters because the cast keeps 16 bits: a tag of 65543 would become 7 and
    // credit another request with the bytes.
    if (tag < 0 || tag > UINT16_MAX) return;
    std::shared_ptr<ClientMessageInfo> info;
    {
        std::lock_guard lock(tableMutex_);
        const auto found = messages_.find(static_cast<uint16_t>(tag));
        if (found == messages_.end()) return;
        info = found->second;
    }
    info->onSendPart(length);
}

void MessageManager::socketDidDisconnect(const std::shared_ptr<AsyncSocket>& socket,
                                         const std::optional<Error>& error) {
    std::optional<Error> reported;
    bool ended;
    bool attemptFailed;
    {
        std::lock_guard lock(stateMutex_);
        // Only a positive code counts: with any other, the address is kept and the notification
        // carries no error.
        if (error && error->code > 0) {
            // Connect by host next time; the stored address is read again then.
            lastLoginAddress_.reset();
            reported = error;
        }
        // With no socket_ at all, as after disconnectSocket(), a closing attempt also counts as
        // the connection's end.
        ended = socket_ == socket || !socket_;
        if (ended && socket_) {
            socket_->detach();
            socket_.reset();
        }
        const bool attempt = std::erase(preConnectSockets_, socket) > 0;
        // Example: on a new manager the first attempt is refused with a positive code. socket_ is
        // still the unconnected one from init(), so this is a failed attempt. With another
        // connection up, nothing is posted. !ended is tested first, as it implies that socket_ is
        // not null.
        attemptFailed = !ended && attempt && reported && !socket_->isConnected();
    }
    if (ended) {
        endConnectionSession();
        post(kDisconnectNotification, reported);
    }
    if (attemptFailed) post(kConnectFailedNotification, reported);
}

void MessageManager::onMessage(const std::shared_ptr<ProtocolBase>& packet) {
    // Pushes are handled before the table is searched, so a push whose number equals a pending
    // request's cannot be taken for its reply. Without a handler the push is dropped.
    if (packet->getHeaderAction() == PackageHeader::kActionPush) {
        if (auto handler = dispatcher()) {
            DeliveryBatch::deliver([handler, packet] { handler->dispatchMessage(packet); });
        }
        return;
    }
    if (const auto info = removeMessage(packet->getHeaderSeq())) {
        info->onResponse(packet);
        return;
    }
    // No pending request has this number, for example because its request timed out. Such a reply
    // is dropped unless it carries the download command and a handler is alive.
    if (packet->getProtocolType() != kResourceDownloadCommand) return;
    std::shared_ptr<ResourceDownloadHandler> handler;
    {
        std::lock_guard lock(stateMutex_);
        handler = downloadHandler_.lock();
    }
    if (handler) DeliveryBatch::deliver([handler, packet] { handler->downloadResCallBack(packet); });
}

void MessageManager::onHeartBeat() {}

void MessageManager::onReceivePart(float percentage, uint16_t seq) {
    std::shared_ptr<ClientMessageInfo> info;
    {
        std::lock_guard lock(tableMutex_);
        const auto found = messages_.find(seq);
        if (found == messages_.end()) return;
        // The request stays in the table, as its reply is still to come; the copied pointer keeps
        // the record alive once the lock is released.
        info = found->second;
    }
    info->onReceivePart(percentage);
}

bool MessageManager::acceptsSpooledFrame(const SkippedFrame& frame) {
    if (frame.msgAction == PackageHeader::kActionPush) return false;
    std::lock_guard lock(tableMutex_);
    const auto found = messages_.find(frame.seq);
    if (found == messages_.end()) return false;
    const ProtocolBase& request = *found->second->data();
    // The command must match too, since a late reply can carry a number that now belongs to
    // another request.
    return request.acceptsSpooledReply() && request.packageHeader().ptclModelType == frame.command;
}

void MessageManager::onOversizedFrame(const SkippedFrame& frame) {
    const PacketLimits limits = PacketLimits::current();
    const bool push = frame.msgAction == PackageHeader::kActionPush;
    StderrReport::line("skipped " + std::string(push ? "a push" : "a reply") + " of command " +
                       std::to_string(frame.command) + " of " + std::to_string(frame.frameSize) +
                       " bytes over the size limits (" + std::to_string(limits.maxInflatedBodySize) + " bytes of body, " +
                       std::to_string(limits.maxFrameSize) + " bytes of frame): " +
                       (push ? "nothing of it is kept" : "its request fails"));
    // A push answers no request, so its number is not looked up: it could equal a pending one by
    // chance.
    if (push) return;
    if (const auto info = removeMessage(frame.seq)) info->onError(kErrorOversized);
}

void MessageManager::onUnkeptFrame(const SkippedFrame& frame, const std::string& folder, const std::string& why) {
    const std::string reason =
            kErrorUnkept + StderrReport::grouped(frame.frameSize) + " bytes in " + folder + ": " + why;
    StderrReport::line(reason + " (command " + std::to_string(frame.command) + "): its request fails");
    // Needs no push case, because acceptsSpooledFrame() refuses pushes. Removing the record first
    // means a later frame with this number cannot give the request a second outcome.
    if (const auto info = removeMessage(frame.seq)) info->onError(reason, kCodeUnkept);
}

}  // namespace quenta
