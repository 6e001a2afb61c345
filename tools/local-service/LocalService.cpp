/*
 * Runs a TCP server on the loopback address that splits received bytes into frames, answers them
 * through handlers registered by command, and pushes frames to open connections. One I/O thread
 * works the sockets, while the handlers run on the run loop. A read is split into a batch of
 * frames, the batch is posted to the run loop, and the encoded answers are posted back for
 * writing. Both sides share the connection table, the handlers and the log under one mutex. Tasks
 * that may outlive the service hold its state weakly and do nothing once it is gone.
 */
#include "tools/local-service/LocalService.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "tools/local-service/ServiceCodec.h"

namespace quenta::service {

namespace {
const Bytes kHeartBeat = {0, 0, 0, 0};
// A connection stops reading while more than this many received bytes wait for the run loop, or
// more than this many answered bytes wait for the client to read them.
constexpr size_t kMaxUnhandledBytes = 1024 * 1024;
constexpr size_t kMaxUnsentBytes = 1024 * 1024;
// Out of descriptors or memory, accepting waits this long (or until a connection closes).
constexpr Duration kAcceptRetryDelay = std::chrono::seconds(1);

// The first code is the limit of this process; ENFILE is the limit of the whole system, for which
// asio has no name of its own.
bool outOfResources(const asio::error_code& code) {
    return code == asio::error::no_descriptors || code == asio::error::no_buffer_space ||
           code == asio::error::no_memory || code == asio::error_code(ENFILE, asio::system_category());
}

// Used both when a frame enters the log and when it leaves, so that loggedBytes comes back to the
// same sum.
size_t loggedSize(const ReceivedFrame& frame) {
    return frame.bytes.size() + (frame.packet.attachment ? frame.packet.attachment->size() : 0);
}
}  // namespace

class Connection;

// Held by shared pointer so that timers and posted tasks can keep a weak reference: one that fires
// after the service is destroyed fails to lock it and returns. The run loop is held by plain
// reference and must outlive it.
struct LocalService::State : std::enable_shared_from_this<State> {
    State(RunLoop& loop, ServiceSettings settings) : loop(loop), settings(settings) {}

    using Outgoing = std::vector<std::pair<uint64_t, std::shared_ptr<const Bytes>>>;

    // I/O thread: frames (and heart-beats) of `bytes` bytes arrived on `from`; the rest happens on
    // the run loop, which then tells the connection they were handled.
    void received(std::vector<ReceivedFrame> frames, std::weak_ptr<Connection> from, size_t bytes);
    // Run loop: logs and answers a frame; answers due now are added to `now`.
    void handle(ReceivedFrame frame, Outgoing& now);
    void log(ReceivedFrame frame);
    // Run loop: true when the answer `parts` of `frame` wait for the others of answerTogether(),
    // which are added to `now` in one buffer once the last of them is asked.
    bool heldForTheOthers(const ReceivedFrame& frame, const Outgoing& parts, Outgoing& now);
    // Writes each buffer on its connection, in order, with one hand-over to the I/O thread.
    void send(Outgoing outgoing);
    void sendToAll(std::shared_ptr<const Bytes> bytes);
    // I/O thread: accepting, its pause when out of descriptors, and its resumption.
    void accept();
    void admit(asio::ip::tcp::socket socket);
    void resumeAccepting();
    // Run loop: closes `connection` once it has been silent for the idle time-out, checking again
    // `after` from now.
    void watchIdle(std::weak_ptr<Connection> connection, Duration after);
    // I/O thread: a connection closed; its holders are told on the run loop (which wakes it, so a
    // wait on connectionCount() sees the change).
    void closed(uint64_t connection);
    // Wakes the run loop, so a wait on connectionCount() sees the change.
    void connectionsChanged() { loop.post([] {}); }
    template <class Operation>
    void forEachConnection(Operation operation);

    RunLoop& loop;
    const ServiceSettings settings;
    // One thread runs this context, so tasks posted to it run one after another, and the
    // connections need no locks for their own fields.
    asio::io_context io{1};
    // Keeps io.run() from returning while nothing is pending; stop() resets it so that the thread
    // can end.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::optional<asio::ip::tcp::acceptor> acceptor;
    std::thread thread;
    bool acceptPaused = false;  // I/O thread

    // Guards the fields below except heldAnswers and answeredTogether, which belong to the run
    // loop. It is not recursive: handlers are copied out and called without it, so they may call
    // the service themselves.
    mutable std::mutex mutex;
    std::map<uint64_t, std::shared_ptr<Connection>> connections;
    std::deque<ReceivedFrame> logged;
    size_t loggedBytes = 0;
    size_t receivedTotal = 0;
    std::map<uint32_t, CommandHandler> handlers;
    std::vector<std::function<void(uint64_t)>> closedHandlers;
    bool heartbeatEcho = true;
    // answerTogether(): its commands, and on each connection the answers held and whether they
    // were written (run loop).
    std::vector<uint32_t> together;
    std::map<uint64_t, std::map<uint32_t, Bytes>> heldAnswers;
    // Connection ids only count upwards, so an id left here does not match a later connection.
    std::set<uint64_t> answeredTogether;
    uint16_t port = 0;
    uint64_t nextConnection = 1;
    // Wraps from 65535 to 0.
    uint16_t pushSeq = 0;
};

// One accepted connection. Everything but lastHeard() runs on the I/O thread.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The time of accepting counts as the first sign of life, so a client that never sends
    // anything is closed after the idle time-out too.
    Connection(uint64_t id, asio::ip::tcp::socket socket, std::weak_ptr<LocalService::State> state, TimePoint now)
        : id_(id), socket_(std::move(socket)), state_(std::move(state)), lastHeard_(now.time_since_epoch().count()) {}

    uint64_t id() const { return id_; }
    // When the client last sent anything (on the run loop's clock).
    TimePoint lastHeard() const { return TimePoint(Duration(lastHeard_.load())); }

    // Reads unless closed, already reading, or holding as much as it may.
    void read() {
        // One read at a time, since all reads share buffer_. The limits hold back the next read
        // rather than cap the total: with exactly 1,048,576 bytes unhandled, another read of up to
        // 65,536 still starts. A paused connection resumes from handled() or from a finished
        // write, whichever brings it back under both limits.
        if (closed_ || reading_ || unhandled_ > kMaxUnhandledBytes || unsent_ > kMaxUnsentBytes) return;
        reading_ = true;
        // The captured pointer keeps the connection and its buffer alive while the read is
        // pending, even after it has left the connection table.
        socket_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](const asio::error_code& code,
                                                                                   size_t length) {
            self->reading_ = false;
            // The end of the client's stream arrives here as an error too, as does the abort of
            // this read when close() shuts the socket.
            if (code) {
                self->close();
                return;
            }
            self->heard();
            self->splitter_.append(ByteView(self->buffer_).first(length));
            if (!self->deliverFrames()) return;
            self->read();
        });
    }

    // The run loop is done with `bytes` of received frames.
    void handled(size_t bytes) {
        // Must be the same sum deliverFrames() added for this batch: the counter is unsigned and
        // would wrap below zero.
        unhandled_ -= bytes;
        read();
    }

    void write(std::shared_ptr<const Bytes> bytes) {
        if (closed_) return;
        unsent_ += bytes->size();
        queued_.push_back(std::move(bytes));
        // inFlight_ is non-empty exactly while a write is running. Bytes queued meanwhile are
        // picked up when it completes, so writes never overlap on the socket and keep their order.
        if (inFlight_.empty()) writeQueued();
    }

    void close() {
        // A pending read or write fails once the socket is closed and calls this again; the flag
        // makes sure the service is told only once.
        if (closed_) return;
        closed_ = true;
        asio::error_code ignored;
        socket_.close(ignored);
        if (auto state = state_.lock()) state->closed(id_);
    }

    // The client sees the end of the stream, while what it sends is still read and handled.
    void halfClose() {
        asio::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    }

private:
    void heard() {
        if (auto state = state_.lock()) lastHeard_ = state->loop.clock().now().time_since_epoch().count();
    }

    // False when the stream was refused and the connection closed.
    bool deliverFrames() {
        // Takes every complete frame out of the splitter and hands them over as one batch. Bytes
        // of an unfinished frame stay in the splitter for the next read.
        auto state = state_.lock();
        if (!state) return false;
        std::vector<ReceivedFrame> frames;
        size_t bytes = 0;
        while (true) {
            Bytes frame;
            const auto result = splitter_.next(frame);
            if (result == FrameSplitter::Result::needMore) {
                // A read that completes no frame posts nothing, so no handled() call is owed for
                // it.
                if (!frames.empty()) {
                    unhandled_ += bytes;
                    state->received(std::move(frames), weak_from_this(), bytes);
                }
                return true;
            }
            // Frames split off earlier in this call are not handed over: the connection closes
            // with them.
            if (result == FrameSplitter::Result::tooLarge) {
                close();
                return false;
            }
            ReceivedFrame received;
            received.connection = id_;
            received.time = Clock::current()->now();
            received.heartBeat = result == FrameSplitter::Result::heartBeat;
            if (received.heartBeat) {
                received.bytes = kHeartBeat;
            } else {
                // A frame that cannot be decoded goes on with an empty packet but keeps its bytes,
                // so it still shows up in the log. Decoding comes first because the next line
                // moves the bytes away.
                received.packet = ServiceCodec::decode(frame).value_or(ServicePacket{});
                received.bytes = std::move(frame);
            }
            bytes += received.bytes.size();
            frames.push_back(std::move(received));
        }
    }

    // Sends everything queued so far in one gathered write. The asio buffers only point at the
    // bytes, so inFlight_ has to own them until the write completes. Call it only with no write
    // running and something queued.
    void writeQueued() {
        inFlight_.assign(queued_.begin(), queued_.end());
        queued_.clear();
        std::vector<asio::const_buffer> buffers;
        for (const auto& bytes : inFlight_) buffers.emplace_back(bytes->data(), bytes->size());
        asio::async_write(socket_, buffers, [self = shared_from_this()](const asio::error_code& code, size_t) {
            // Taken off before the error test, so the count matches what is still queued either
            // way.
            for (const auto& bytes : self->inFlight_) self->unsent_ -= bytes->size();
            self->inFlight_.clear();
            if (code) {
                self->close();
                return;
            }
            if (!self->queued_.empty()) self->writeQueued();
            // Reading may have paused because of unsent bytes, and this is where it takes up
            // again.
            self->read();
        });
    }

    uint64_t id_;
    asio::ip::tcp::socket socket_;
    std::weak_ptr<LocalService::State> state_;
    // Written on the I/O thread and read by the idle check on the run loop, hence atomic; it holds
    // the clock's raw tick count.
    std::atomic<Duration::rep> lastHeard_;
    std::array<uint8_t, 64 * 1024> buffer_{};
    FrameSplitter splitter_;
    std::deque<std::shared_ptr<const Bytes>> queued_;
    std::vector<std::shared_ptr<const Bytes>> inFlight_;
    size_t unhandled_ = 0;  // received bytes handed to the run loop and not yet handled
    size_t unsent_ = 0;     // answered bytes not yet written
    bool reading_ = false;
    bool closed_ = false;
};

// Each completed accept starts the next, so one is pending at a time. Errors other than a lack of
// resources are skipped and accepting goes on.
void LocalService::State::accept() {
    acceptor->async_accept([weak = weak_from_this()](const asio::error_code& code, asio::ip::tcp::socket socket) {
        auto self = weak.lock();
        // Stopped: a connection accepted just before is dropped, and accepting again on the
        // closed acceptor would fail at once, forever.
        if (!self || !self->acceptor->is_open()) return;
        if (outOfResources(code)) {
            // Retrying at once would spin on the connection waiting in the backlog.
            self->acceptPaused = true;
            // The timer fires on the run loop, but the acceptor belongs to the I/O thread, so the
            // resumption is posted back there.
            self->loop.postAfter(kAcceptRetryDelay, [weak] {
                if (auto self = weak.lock()) asio::post(self->io, [weak] {
                    if (auto self = weak.lock()) self->resumeAccepting();
                });
            });
            return;
        }
        if (!code) self->admit(std::move(socket));
        self->accept();
    });
}

void LocalService::State::admit(asio::ip::tcp::socket socket) {
    asio::error_code ignored;
    // Small answers leave at once instead of waiting for earlier data to be acknowledged.
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(mutex);
        // Beyond the cap the client reads the end of the stream at once.
        if (connections.size() >= settings.maxConnections) return;
        const uint64_t id = nextConnection++;
        // The start time comes from the run loop's clock, the same one heard() and watchIdle()
        // use; times of different clocks could not be subtracted.
        connection = std::make_shared<Connection>(id, std::move(socket), weak_from_this(), loop.clock().now());
        connections[id] = connection;
    }
    connectionsChanged();
    watchIdle(connection, settings.idleTimeout);
    connection->read();
}

void LocalService::State::resumeAccepting() {
    // Both the retry timer and a closing connection end up here. The flag lets the first of them
    // through, and without it two accepts could be pending at once. After stop() the closed
    // acceptor ends the matter.
    if (!acceptPaused || !acceptor || !acceptor->is_open()) return;
    acceptPaused = false;
    accept();
}

// One timer follows each connection instead of being reset by every frame. With a time-out of 60 s
// and a client last heard 45 s after connecting, the check at 60 s finds 15 s of silence and looks
// again 45 s later, at 105 s, just when the silence reaches 60 s.
void LocalService::State::watchIdle(std::weak_ptr<Connection> connection, Duration after) {
    loop.postAfter(after, [weak = weak_from_this(), connection] {
        auto self = weak.lock();
        auto open = connection.lock();
        if (!self || !open) return;
        const Duration silent = self->loop.clock().now() - open->lastHeard();
        if (silent >= self->settings.idleTimeout) {
            // Closing touches the socket, so it is left to the I/O thread.
            asio::post(self->io, [open] { open->close(); });
        } else {
            self->watchIdle(connection, self->settings.idleTimeout - silent);
        }
    });
}

void LocalService::State::closed(uint64_t connection) {
    {
        std::lock_guard lock(mutex);
        connections.erase(connection);
    }
    // The closed socket has given back a descriptor, so a paused acceptor need not wait for its
    // timer. The lock is released by now, as admit() will take it.
    resumeAccepting();
    loop.post([weak = weak_from_this(), connection] {
        auto self = weak.lock();
        if (!self) return;
        std::vector<std::function<void(uint64_t)>> handlers;
        {
            std::lock_guard lock(self->mutex);
            // Copied so that the handlers run without the lock and may call the service.
            handlers = self->closedHandlers;
        }
        for (const auto& handler : handlers) handler(connection);
    });
}

void LocalService::State::received(std::vector<ReceivedFrame> frames, std::weak_ptr<Connection> from,
                                   size_t bytes) {
    // The whole batch is one task on the run loop: its frames are handled in order, and answers
    // due now are collected and sent with a single posting.
    loop.post([weak = weak_from_this(), frames = std::move(frames), from = std::move(from), bytes]() mutable {
        auto self = weak.lock();
        if (!self) return;
        Outgoing now;
        for (auto& frame : frames) self->handle(std::move(frame), now);
        // The answers are handed over before the connection reads on.
        if (!now.empty()) self->send(std::move(now));
        // One thread runs both postings in order, so write() has already added the new answers to
        // unsent_ when handled() decides whether to read on.
        asio::post(self->io, [from = std::move(from), bytes] {
            if (auto connection = from.lock()) connection->handled(bytes);
        });
    });
}

void LocalService::State::handle(ReceivedFrame frame, Outgoing& now) {
    CommandHandler handler;
    bool echo;
    {
        std::lock_guard lock(mutex);
        echo = heartbeatEcho;
        if (const auto found = handlers.find(frame.packet.command); found != handlers.end()) handler = found->second;
    }
    // Heart-beats reach no handler, but they are logged like other frames.
    if (frame.heartBeat) {
        if (echo) now.emplace_back(frame.connection, std::make_shared<const Bytes>(kHeartBeat));
        log(std::move(frame));
        return;
    }
    // A command without a handler is answered with state 0 and an empty text; to leave a request
    // unanswered, register Script::silent().
    auto replies = handler ? handler(frame) : Script::answerState(0, "")(frame);
    Outgoing answers;
    for (ServiceReply& reply : replies) {
        // A ready-made frame goes out unchanged and at once: neither the request's seq nor the
        // reply's delay is applied to it.
        if (reply.frame) {
            answers.emplace_back(frame.connection, reply.frame);
            continue;
        }
        ServicePacket packet;
        packet.msgAction = kActionReply;
        // Repeating the request's seq ties the answer to its request; pushes count with a seq of
        // their own.
        packet.seq = frame.packet.seq;
        packet.command = reply.command.value_or(frame.packet.command);
        packet.time = static_cast<uint64_t>(Clock::current()->wallMillis());
        packet.statusCode = reply.statusCode;
        packet.body = std::move(reply.body);
        packet.attachment = reply.attachment;
        // The attachment follows the head as a buffer of its own: it is not copied into a frame.
        Outgoing parts;
        parts.reserve(2);
        parts.emplace_back(frame.connection, std::make_shared<const Bytes>(ServiceCodec::encodeHead(packet)));
        if (packet.attachment && !packet.attachment->empty()) parts.emplace_back(frame.connection, packet.attachment);
        // A delayed reply goes out on its own timer and never enters the answers below, so
        // answerTogether() does not hold it back. If it is a command's sole reply, that command
        // counts as answered with no bytes.
        if (reply.delay <= Duration::zero()) {
            answers.insert(answers.end(), parts.begin(), parts.end());
        } else {
            loop.postAfter(reply.delay, [weak = weak_from_this(), parts] {
                if (auto self = weak.lock()) self->send(parts);
            });
        }
    }
    if (!heldForTheOthers(frame, answers, now)) now.insert(now.end(), answers.begin(), answers.end());
    // Logged last because the frame is moved away here. Whoever sees receivedCount() rise can
    // therefore rely on the handler having run.
    log(std::move(frame));
}

// Works once per connection. With the commands {A, B} and B asked first, B's bytes are held as 1
// of 2; when A is asked, both are joined as A then B, in the listed order and not the order of
// asking. From then on the connection's answers go out directly.
bool LocalService::State::heldForTheOthers(const ReceivedFrame& frame, const Outgoing& parts, Outgoing& now) {
    const uint64_t connection = frame.connection;
    std::vector<uint32_t> commands;
    {
        std::lock_guard lock(mutex);
        commands = together;
    }
    if (std::find(commands.begin(), commands.end(), frame.packet.command) == commands.end() ||
        answeredTogether.contains(connection)) {
        return false;
    }
    auto& held = heldAnswers[connection];
    Bytes& answer = held[frame.packet.command];
    // Asking the same command again while others are missing appends to its bytes but does not
    // raise the count of commands answered.
    for (const auto& [id, bytes] : parts) answer.insert(answer.end(), bytes->begin(), bytes->end());
    // Compares distinct commands asked with the length of the list, so the list must not name a
    // command twice.
    if (held.size() < commands.size()) return true;
    auto joined = std::make_shared<Bytes>();
    for (const uint32_t command : commands) joined->insert(joined->end(), held[command].begin(), held[command].end());
    heldAnswers.erase(connection);
    answeredTogether.insert(connection);
    now.emplace_back(connection, std::move(joined));
    return true;
}

void LocalService::State::log(ReceivedFrame frame) {
    std::lock_guard lock(mutex);
    ++receivedTotal;
    loggedBytes += loggedSize(frame);
    logged.push_back(std::move(frame));
    // The newest frame always stays, whatever its size. With a limit of 1000 bytes, a frame of 600
    // followed by one of 700 makes 1300, so the first is dropped; a following one of 5000 pushes
    // out the 700 and remains alone.
    while (logged.size() > 1 && (logged.size() > settings.logFrames || loggedBytes > settings.logBytes)) {
        loggedBytes -= loggedSize(logged.front());
        logged.pop_front();
    }
}

// Works on a copy of the table taken under the lock: an operation that closes a connection leads
// to closed(), which takes the same mutex and erases from the table being walked.
template <class Operation>
void LocalService::State::forEachConnection(Operation operation) {
    asio::post(io, [weak = weak_from_this(), operation] {
        auto self = weak.lock();
        if (!self) return;
        std::vector<std::shared_ptr<Connection>> open;
        {
            std::lock_guard lock(self->mutex);
            for (auto& [id, connection] : self->connections) open.push_back(connection);
        }
        for (auto& connection : open) operation(*connection);
    });
}

// The whole list is written in one task, so the head of an answer and its attachment stay next to
// each other in the connection's queue. Buffers for a connection that has closed meanwhile are
// dropped.
void LocalService::State::send(Outgoing outgoing) {
    asio::post(io, [weak = weak_from_this(), outgoing = std::move(outgoing)] {
        auto self = weak.lock();
        if (!self) return;
        for (const auto& [id, bytes] : outgoing) {
            std::shared_ptr<Connection> connection;
            {
                std::lock_guard lock(self->mutex);
                if (const auto found = self->connections.find(id); found != self->connections.end()) {
                    connection = found->second;
                }
            }
            if (connection) connection->write(bytes);
        }
    });
}

void LocalService::State::sendToAll(std::shared_ptr<const Bytes> bytes) {
    forEachConnection([bytes](Connection& connection) { connection.write(bytes); });
}

LocalService::LocalService(RunLoop& loop, ServiceSettings settings)
    : state_(std::make_shared<State>(loop, settings)) {}

// The I/O thread uses the state by plain reference, so it must be joined before state_ is
// released.
LocalService::~LocalService() { stop(); }

// Opening, binding and listening throw on failure, for instance when the port is taken; no thread
// has been started by then.
uint16_t LocalService::start(uint16_t port) {
    State& state = *state_;
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    state.acceptor.emplace(state.io);
    state.acceptor->open(endpoint.protocol());
    // Lets the port be bound again soon after a stop, while old connections still linger in the
    // system.
    state.acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true));
    state.acceptor->bind(endpoint);
    state.acceptor->listen();
    {
        std::lock_guard lock(state.mutex);
        // Port 0 lets the system choose, so the real number is read back from the socket.
        state.port = state.acceptor->local_endpoint().port();
    }
    // The guard and the first accept are in place before the thread starts, so it has work from
    // the beginning and they need no lock.
    state.work.emplace(asio::make_work_guard(state.io));
    state.accept();
    state.thread = std::thread([&state] { state.io.run(); });
    return this->port();
}

void LocalService::stop() {
    State& state = *state_;
    // Not started, or already stopped: the destructor can call this after an explicit stop.
    if (!state.thread.joinable()) return;
    // Sockets and acceptor are closed on their own thread. Their pending operations then complete
    // with errors, and with the guard gone io.run() returns and the join below ends. This must not
    // be called on the I/O thread, which would wait for itself.
    asio::post(state.io, [&state] {
        asio::error_code ignored;
        state.acceptor->close(ignored);
        std::map<uint64_t, std::shared_ptr<Connection>> open;
        {
            std::lock_guard lock(state.mutex);
            // A copy, because closing a connection erases it from the table under this same lock.
            open = state.connections;
        }
        for (auto& [id, connection] : open) connection->close();
        state.work.reset();
    });
    state.thread.join();
}

uint16_t LocalService::port() const {
    std::lock_guard lock(state_->mutex);
    return state_->port;
}

// Replaces the handler the command had before; requests already being handled finish with the copy
// they took.
void LocalService::on(uint32_t command, CommandHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->handlers[command] = std::move(handler);
}

// Answers a copy, which is empty when the command has no handler and must be tested before it is
// called.
CommandHandler LocalService::handlerOf(uint32_t command) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->handlers.find(command);
    return found == state_->handlers.end() ? CommandHandler() : found->second;
}

void LocalService::onConnectionClosed(std::function<void(uint64_t connection)> handler) {
    std::lock_guard lock(state_->mutex);
    state_->closedHandlers.push_back(std::move(handler));
}

// The order given is the order in which the answers are joined. The commands must be distinct, and
// an empty list turns the holding off.
void LocalService::answerTogether(std::vector<uint32_t> commands) {
    std::lock_guard lock(state_->mutex);
    state_->together = std::move(commands);
}

void LocalService::setHeartbeatEcho(bool on) {
    std::lock_guard lock(state_->mutex);
    state_->heartbeatEcho = on;
}

// Encoded once and shared, so a push to all connections writes the same bytes, with the same seq,
// on each. The lock covers only the counter, not the encoding.
std::shared_ptr<const Bytes> LocalService::pushFrame(uint32_t command, nlohmann::json body) {
    ServicePacket packet;
    packet.msgAction = kActionPush;
    packet.command = command;
    packet.body = std::move(body);
    packet.time = static_cast<uint64_t>(Clock::current()->wallMillis());
    {
        std::lock_guard lock(state_->mutex);
        packet.seq = state_->pushSeq++;
    }
    return std::make_shared<const Bytes>(ServiceCodec::encode(packet));
}

void LocalService::push(uint32_t command, nlohmann::json body) { state_->sendToAll(pushFrame(command, std::move(body))); }

void LocalService::pushTo(uint64_t connection, uint32_t command, nlohmann::json body) {
    state_->send({{connection, pushFrame(command, std::move(body))}});
}

// The frame is built at the call, so its seq and time are from then although it is sent later.
// Answers with a delay of their own are not waited for.
void LocalService::pushAfterAnswers(uint64_t connection, uint32_t command, nlohmann::json body) {
    // The answers are handed to the sockets' thread when the handling task ends; this task follows.
    state_->loop.post([weak = std::weak_ptr<State>(state_), connection, frame = pushFrame(command, std::move(body))] {
        if (const auto self = weak.lock()) self->send({{connection, frame}});
    });
}

void LocalService::pushToAllAfterAnswers(uint32_t command, nlohmann::json body) {
    state_->loop.post([weak = std::weak_ptr<State>(state_), frame = pushFrame(command, std::move(body))] {
        if (const auto self = weak.lock()) self->sendToAll(frame);
    });
}

// The bytes go out exactly as given, without a head or a seq, so they need not form a valid frame.
void LocalService::sendRaw(Bytes bytes) { state_->sendToAll(std::make_shared<const Bytes>(std::move(bytes))); }

void LocalService::dropConnections() {
    state_->forEachConnection([](Connection& connection) { connection.close(); });
}

void LocalService::dropConnection(uint64_t id) {
    state_->forEachConnection([id](Connection& connection) {
        if (connection.id() == id) connection.close();
    });
}

void LocalService::halfCloseConnections() {
    state_->forEachConnection([](Connection& connection) { connection.halfClose(); });
}

size_t LocalService::connectionCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections.size();
}

std::vector<ReceivedFrame> LocalService::receivedFrames() const {
    std::lock_guard lock(state_->mutex);
    return {state_->logged.begin(), state_->logged.end()};
}

// Counts heart-beats and also frames the log has since dropped, so it can exceed the size of
// receivedFrames().
size_t LocalService::receivedCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->receivedTotal;
}

namespace Script {

CommandHandler answer(ServiceReply reply) {
    return [reply](const ReceivedFrame&) { return std::vector<ServiceReply>{reply}; };
}

CommandHandler answer(nlohmann::json body) {
    ServiceReply reply;
    reply.body = std::move(body);
    return answer(std::move(reply));
}

CommandHandler answerState(int64_t code, std::string text) {
    return answer(nlohmann::json{{"stateCode", code}, {"stateDesc", std::move(text)}});
}

// No reply at all, unlike a command without a handler, which is answered with state 0.
CommandHandler silent() {
    return [](const ReceivedFrame&) { return std::vector<ServiceReply>{}; };
}

CommandHandler delayed(Duration delay, CommandHandler handler) {
    return [delay, handler](const ReceivedFrame& request) {
        auto replies = handler(request);
        // Added to the delay already set, so wrappers add up: a delay of 1 s around one of 2 s
        // gives 3 s.
        for (auto& reply : replies) reply.delay += delay;
        return replies;
    };
}

CommandHandler twice(CommandHandler handler) {
    return [handler](const ReceivedFrame& request) {
        auto replies = handler(request);
        // Copied first, since a vector cannot insert a range of its own elements into itself. The
        // handler runs once, and replies A, B become A, B, A, B.
        const auto again = replies;
        replies.insert(replies.end(), again.begin(), again.end());
        return replies;
    };
}

CommandHandler retire(nlohmann::json body) {
    ServiceReply reply;
    reply.body = std::move(body);
    // Travels as the packet's status code, apart from any "stateCode" in the body.
    reply.statusCode = 10;
    return answer(std::move(reply));
}

}  // namespace Script

}  // namespace quenta::service
