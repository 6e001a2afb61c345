#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/Network/PackageDecoder.h"
#include "Core/Network/PushHandler.h"
#include "Core/Network/ResendTable.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Net/AsyncSocketDelegate.h"
#include "Platform/Net/SocketAddress.h"

namespace quenta {

class AsyncSocket;
class ClientMessageInfo;
class MessageManagerDelegate;
class ProtocolBase;
class SerialQueue;

// One TCP connection to the service: connecting (to the address that worked last, when there is
// one), writing requests, keeping every request that awaits its reply in a table by sequence
// number and resending it by its ResendTable, cutting the received stream into packets, and
// handing replies to their request's delegate and pushes to the push handler.
//
// Threads: socket events, request timers and notifications run on the main loop; received bytes
// are decoded on this connection's serial decode queue; outcomes and pushes are delivered on the
// high-priority global queue. Received bytes that are not yet delivered are bounded
// (PacketLimits::maxUndeliveredSize): the socket stops reading while the bound is reached.
// A frame over PacketLimits is skipped, named on standard error, and the connection kept: a
// push of that size is lost, a reply fails its request with kErrorOversized. The reply of a
// request that accepts it (ProtocolBase::acceptsSpooledReply) is instead written to a temporary
// file as it arrives, whatever its size, and handed on from there. Requests may be sent
// from any thread. Every request gets exactly one outcome: its reply, or an error named "socket"
// with kErrorTimeout, kErrorNotConnected, kErrorClosed or kErrorOversized as its reason, or, when
// its reply could not be written to a temporary file, the code kCodeUnkept and a text that begins
// with kErrorUnkept and names the folder and the system's reason (also written on standard error).
//
// On a connection that signs in (holdSessionRequestsUntilSignIn), a request that names a session
// belongs to the connection it is signed in on: on a new connection it waits, unwritten, until
// signedIn() names that connection's session; a request of another session is never written and
// fails with kErrorNotConnected, as does every request that names a session when its connection
// ends (a service that binds sessions to connections can answer it nowhere else). Requests that
// name no session (the sign-in, its random number, the update query) are written at once.
//
// Notifications on the platform's default centre, object: this manager (MessageManager*):
// kConnectNotification when a socket became the connection, kDisconnectNotification when the
// connection ended (user info {"err": Error} when a socket error ended it),
// kConnectFailedNotification when an attempt to connect failed while no connection is up (user
// info {"err": Error}: refused, a host name that does not resolve, no answer in time), and
// kHeartbeatNotification for every chunk of bytes received.
class MessageManager : public std::enable_shared_from_this<MessageManager>,
                       private AsyncSocketDelegate,
                       private PackageDecoderListener {
public:
    static constexpr const char* kConnectNotification = "connect";
    static constexpr const char* kDisconnectNotification = "disconnect";
    static constexpr const char* kConnectFailedNotification = "connectFailed";
    static constexpr const char* kHeartbeatNotification = "heartbeat";
    static constexpr const char* kErrorDomain = "socket";
    static constexpr const char* kErrorTimeout = "timeout";
    static constexpr const char* kErrorNotConnected = "没有连接服务器.";
    static constexpr const char* kErrorClosed = "连接已关闭.";
    // The error of a request whose reply was skipped for being over PacketLimits.
    static constexpr const char* kErrorOversized = "服务器回复超过大小限制";
    // The beginning of the error of a request whose reply could not be kept in a temporary file:
    // "cannot keep a reply of 23,357,172 bytes in /tmp: No space left on device".
    static constexpr const char* kErrorUnkept = "cannot keep a reply of ";
    // The code of that error: the failure is on this side, not the service's (the others are 0).
    static constexpr int kCodeUnkept = 1;
    // User-defaults key of the address of the last successful connection.
    static constexpr const char* kLastLoginAddressKey = "lastLoginAddress";
    static constexpr std::chrono::seconds kConnectTimeout{30};
    // Command whose unmatched replies go to the resource download handler.
    static constexpr int32_t kResourceDownloadCommand = 8102;

    // The main connection, created on first use.
    static std::shared_ptr<MessageManager> getInstance();
    // Closes and forgets the main connection (tests).
    static void resetInstance();
    // A private connection of its own (the resource connection).
    static std::shared_ptr<MessageManager> create();
    ~MessageManager() override;

    // Starts connecting to the service host on `port` (the host argument is not used: the service
    // host is always taken), or to the last address that worked. True when already connected or
    // when the connect could be started. Several attempts may race; the first to connect wins.
    bool openConnection(const std::string& host, uint16_t port);
    bool isConnected() const;

    // Gives a packed request the next number of the shared Sequencer (the only place that hands
    // them out), registers it under that number and starts writing it by the default table or by
    // `intervals`; its reply is matched by that number. A message is sent once: the manager keeps
    // it until its outcome. A request registered under a number that is still pending (the
    // numbers wrapped within one resend timeline) displaces the earlier one, which fails with
    // kErrorTimeout (its reply could no longer be matched). Without a delegate the request gets no
    // callback.
    void sendMessage(std::shared_ptr<ProtocolBase> message, std::shared_ptr<MessageManagerDelegate> delegate);
    void sendMessage(std::shared_ptr<ProtocolBase> message, const ResendTable& intervals,
                     std::shared_ptr<MessageManagerDelegate> delegate);

    // Takes the pending request of `seq` out of the table (it is then not reported by the manager).
    std::shared_ptr<ClientMessageInfo> removeMessage(uint16_t seq);
    size_t pendingCount() const;
    // Fails every pending request with kErrorClosed (the explicit disconnect of the session).
    void inValidAllTask();

    // Makes this a connection that signs in (see above); the main connection's session keeper
    // calls it once.
    void holdSessionRequestsUntilSignIn();
    // The sign-in of the current connection is handled and its session is `sessionId`: the pending
    // requests of any other session fail with kErrorNotConnected, and those of this session that
    // waited for the sign-in are written (on the main loop). Any thread.
    void signedIn(const std::string& sessionId);

    // Writes bytes that await no reply (the heart-beat) when connected.
    void writeData(Bytes data);
    // Closes the connection and posts kDisconnectNotification, with `error` when given. Pending
    // requests keep waiting.
    void disconnectSocket(std::optional<Error> error = std::nullopt);
    std::shared_ptr<AsyncSocket> getInnerSocket() const;
    // Lets go of the sockets without a notification and waits for the decoding under way: from
    // then on nothing more is received, decoded or posted to the main loop (the program's exit).
    void stopReceiving();

    std::optional<SocketAddress> lastLoginAddress() const;
    void setLastLoginAddress(std::optional<SocketAddress> address);

    std::shared_ptr<PushHandler> dispatcher() const;
    void setDispatcher(std::shared_ptr<PushHandler> dispatcher);
    void setResourceDownloadHandler(std::weak_ptr<ResourceDownloadHandler> handler);

private:
    friend class ClientMessageInfo;
    MessageManager();
    void init();

    // Main loop: starts the requests queued by sendMessage, in the order of their numbers.
    void startQueued();
    // One write of a pending request; without a connection the request fails with
    // kErrorNotConnected.
    void sendMessageInner(const std::shared_ptr<ClientMessageInfo>& info);
    // Whether a write of `info` may go out on the current connection.
    enum class Admission { Write, WaitForSignIn, OtherSession };
    Admission admissionOf(const ClientMessageInfo& info) const;
    // Takes out of the table every pending request for which `stale` holds and fails it with
    // kErrorNotConnected.
    void failSessionRequests(const std::function<bool(const std::string& session)>& stale);
    // The connection ended: on a connection that signs in, its session's requests fail.
    void endConnectionSession();
    // Removes the record of `seq` when it is `expected`.
    std::shared_ptr<ClientMessageInfo> takeMessage(uint16_t seq, const ClientMessageInfo* expected);

    void readAddress();
    void writeAddress(const SocketAddress& address);
    void removeSocket(const std::shared_ptr<AsyncSocket>& socket);
    // Detaches and closes every socket, the connection's and those still connecting.
    void detachSockets();
    void clearAllExistSock(const std::shared_ptr<AsyncSocket>& keep);
    std::shared_ptr<AsyncSocket> newSocket();
    void post(const char* name, std::optional<Error> error = std::nullopt);

    // AsyncSocketDelegate (main loop).
    void socketDidConnect(const std::shared_ptr<AsyncSocket>& socket, const SocketAddress& remote) override;
    void socketDidReadData(const std::shared_ptr<AsyncSocket>& socket, Bytes data) override;
    void socketDidWriteData(const std::shared_ptr<AsyncSocket>& socket, size_t length, long tag) override;
    void socketDidDisconnect(const std::shared_ptr<AsyncSocket>& socket, const std::optional<Error>& error) override;

    // Decode queue: cuts a chunk of `socket` into frames and hands them on.
    void decode(const std::shared_ptr<AsyncSocket>& socket, const Bytes& data);

    // PackageDecoderListener (decode queue).
    void onMessage(const std::shared_ptr<ProtocolBase>& packet) override;
    void onHeartBeat() override;
    void onReceivePart(float percentage, uint16_t seq) override;
    void onOversizedFrame(const SkippedFrame& frame) override;
    bool acceptsSpooledFrame(const SkippedFrame& frame) override;
    void onUnkeptFrame(const SkippedFrame& frame, const std::string& folder, const std::string& why) override;

    mutable std::mutex tableMutex_;
    std::unordered_map<uint16_t, std::shared_ptr<ClientMessageInfo>> messages_;
    // Registered and not yet started; one main-loop task starts all those queued while it waits.
    std::vector<std::shared_ptr<ClientMessageInfo>> starting_;
    // Requests of a session whose write waits for the current connection's sign-in.
    std::vector<std::shared_ptr<ClientMessageInfo>> waitingForSignIn_;

    mutable std::mutex stateMutex_;
    std::shared_ptr<AsyncSocket> socket_;
    std::vector<std::shared_ptr<AsyncSocket>> preConnectSockets_;
    std::optional<SocketAddress> lastLoginAddress_;
    std::shared_ptr<PushHandler> dispatcher_;
    std::weak_ptr<ResourceDownloadHandler> downloadHandler_;
    std::string serviceHost_;
    bool signsIn_ = false;
    // The session the current connection is signed in as; none before its sign-in is handled.
    std::optional<std::string> connectionSession_;

    PackageDecoder decoder_{*this};
    // Stopped first by the destructor, finishing its queued decoding while the rest still exists.
    std::shared_ptr<SerialQueue> dq_;
};

}  // namespace quenta
