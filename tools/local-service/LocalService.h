#pragma once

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
    std::shared_ptr<const Bytes> attachment;  // none or empty: no attachment
    uint16_t statusCode = 0;  // 10 retires the client
    Duration delay{};         // from the request's arrival, on the service's run loop
    std::optional<uint32_t> command;  // another command code than the request's (a faulty service)
};

// What the service does with a request of one command: the answers it sends (none: it stays
// silent). Handlers run on the service's run loop, one at a time.
using CommandHandler = std::function<std::vector<ServiceReply>(const ReceivedFrame& request)>;

// A stand-in of the service on 127.0.0.1, for tests and the demo. Sockets run on an I/O thread of
// its own; the log, the handlers and delayed answers run on the given run loop (the main loop in
// tests, so delays follow the manual clock and RunLoop::runUntil wakes for every received frame).
// A command without a handler is answered {"stateCode": 0, "stateDesc": ""}.
class LocalService {
public:
    explicit LocalService(RunLoop& loop = RunLoop::main());
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Listens on 127.0.0.1 (port 0: an ephemeral port) and returns the port.
    uint16_t start(uint16_t port = 0);
    void stop();
    uint16_t port() const;

    void on(uint32_t command, CommandHandler handler);
    // Whether a heart-beat frame is answered with a heart-beat (on by default).
    void setHeartbeatEcho(bool on);

    // To every open connection: a push of the service (msgAction 1), or raw bytes.
    void push(uint32_t command, nlohmann::json body);
    void sendRaw(Bytes bytes);
    // Closes every open connection; or shuts down only their sending side (the client reads the
    // end of the stream, the service still reads).
    void dropConnections();
    void halfCloseConnections();
    // Open connections; a change wakes the run loop.
    size_t connectionCount() const;

    // Every frame received so far, in order of arrival.
    std::vector<ReceivedFrame> receivedFrames() const;
    size_t receivedCount() const;

private:
    friend class Connection;
    struct State;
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
