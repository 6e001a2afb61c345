#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "tools/local-service/ServicePacket.h"

namespace quenta::service {

// One frame the service received, with the time it arrived (on the program's clock).
struct ReceivedFrame {
    uint64_t connection = 0;
    TimePoint time{};
    bool heartBeat = false;
    Bytes bytes;           // the whole frame as received
    ServicePacket packet;  // decoded (empty for a heart-beat)
};

// One answer to a request: a reply packet with the request's sequence number and command code.
struct ServiceReply {
    nlohmann::json body;
    std::shared_ptr<const Bytes> attachment{};  // none or empty: no attachment
    uint16_t statusCode = 0;  // 10 retires the client
    Duration delay{};         // from the request's arrival, on the service's run loop
    std::optional<uint32_t> command{};  // another command code than the request's (a faulty service)
    // When set, written as it stands instead of a packet of the fields above: a frame the script
    // made (a reply too large to hold as JSON).
    std::shared_ptr<const Bytes> frame{};
};

// The service's limits; the defaults suit the tests and the demo.
struct ServiceSettings {
    // A connection that sends nothing for this long is closed (on the run loop's clock). The client
    // sends a heart-beat every minute; its resource connection may wait minutes for the answer to
    // a large upload.
    Duration idleTimeout = std::chrono::minutes(10);
    // A connection beyond this many open ones is closed as soon as it is accepted.
    size_t maxConnections = 1000;
    // The log keeps the last frames received: at most this many, and this many bytes (the newest
    // frame is always kept).
    size_t logFrames = 10000;
    size_t logBytes = 64 * 1024 * 1024;
};

// What the service does with a request of one command: the answers it sends (none: it stays
// silent). Handlers run on the service's run loop, one at a time.
using CommandHandler = std::function<std::vector<ServiceReply>(const ReceivedFrame& request)>;

// A stand-in of the service on 127.0.0.1, for tests and the demo. Sockets run on an I/O thread of
// its own; the log, the handlers, delayed answers and idle time-outs run on the given run loop (the
// main loop in tests, so they follow the manual clock and RunLoop::runUntil wakes for every
// received frame). A command without a handler is answered {"stateCode": 0, "stateDesc": ""}.
// Each connection holds a bounded amount: it stops reading while too much of what it received
// waits for the run loop, or too much of what it answered waits for the client to read it.
class LocalService {
public:
    explicit LocalService(RunLoop& loop = RunLoop::main(), ServiceSettings settings = {});
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Listens on 127.0.0.1 (port 0: an ephemeral port) and returns the port.
    uint16_t start(uint16_t port = 0);
    void stop();
    uint16_t port() const;

    void on(uint32_t command, CommandHandler handler);
    // The handler of the command (empty when none), so that a router can hand requests on to it.
    CommandHandler handlerOf(uint32_t command) const;
    // Called on the run loop with the id of each connection that closed.
    void onConnectionClosed(std::function<void(uint64_t connection)> handler);
    // Whether a heart-beat frame is answered with a heart-beat (on by default).
    void setHeartbeatEcho(bool on);
    // The answers of `commands` wait, on each connection, until each of them has been asked there;
    // then they are written in one write, in the order of `commands`, their delays ignored (a
    // service that answers several requests at once: the client receives them in one chunk).
    // Asked again on that connection, the commands are answered as usual.
    void answerTogether(std::vector<uint32_t> commands);

    // To every open connection: a push of the service (msgAction 1), or raw bytes.
    void push(uint32_t command, nlohmann::json body);
    // The same push to one connection (nothing when it is closed).
    void pushTo(uint64_t connection, uint32_t command, nlohmann::json body);
    // The same, called by a handler: sent after the answers of the request being handled.
    void pushAfterAnswers(uint64_t connection, uint32_t command, nlohmann::json body);
    // A push to every open connection, called by a handler: sent after the answers of the request.
    void pushToAllAfterAnswers(uint32_t command, nlohmann::json body);
    void sendRaw(Bytes bytes);
    // Closes every open connection; or shuts down only their sending side (the client reads the
    // end of the stream, the service still reads).
    void dropConnections();
    void halfCloseConnections();
    // Closes one connection (a handler may cut the connection of the request it handles).
    void dropConnection(uint64_t connection);
    // Open connections; a change wakes the run loop.
    size_t connectionCount() const;

    // The frames the log keeps (the last ones received), in order of arrival.
    std::vector<ReceivedFrame> receivedFrames() const;
    // Every frame received so far, kept or not.
    size_t receivedCount() const;

private:
    friend class Connection;
    struct State;
    // A push frame with the next push sequence number.
    std::shared_ptr<const Bytes> pushFrame(uint32_t command, nlohmann::json body);
    std::shared_ptr<State> state_;
};

// Canned handlers for scripted tests.
namespace Script {
CommandHandler answer(nlohmann::json body);
CommandHandler answer(ServiceReply reply);
// {"stateCode": code, "stateDesc": text}
CommandHandler answerState(int64_t code, std::string text);
CommandHandler silent();
CommandHandler delayed(Duration delay, CommandHandler handler);
CommandHandler twice(CommandHandler handler);
// Answers with header statusCode 10.
CommandHandler retire(nlohmann::json body);
}  // namespace Script

}  // namespace quenta::service
