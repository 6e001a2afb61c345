#include "tools/local-service/LocalService.h"

#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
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
}  // namespace

class Connection;

struct LocalService::State : std::enable_shared_from_this<State> {
    explicit State(RunLoop& loop) : loop(loop) {}

    using Outgoing = std::vector<std::pair<uint64_t, std::shared_ptr<const Bytes>>>;

    // I/O thread: frames (and heart-beats) arrived; the rest happens on the run loop.
    void received(std::vector<ReceivedFrame> frames);
    // Run loop: logs and answers a frame; answers due now are added to `now`.
    void handle(ReceivedFrame frame, Outgoing& now);
    // Writes each buffer on its connection, in order, with one hand-over to the I/O thread.
    void send(Outgoing outgoing);
    void sendToAll(std::shared_ptr<const Bytes> bytes);
    void accept();
    // Wakes the run loop, so a wait on connectionCount() sees the change.
    void connectionsChanged() { loop.post([] {}); }
    template <class Operation>
    void forEachConnection(Operation operation);

    RunLoop& loop;
    asio::io_context io{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::optional<asio::ip::tcp::acceptor> acceptor;
    std::thread thread;

    mutable std::mutex mutex;
    std::map<uint64_t, std::shared_ptr<Connection>> connections;
    std::vector<ReceivedFrame> log;
    std::map<uint32_t, CommandHandler> handlers;
    bool heartbeatEcho = true;
    uint16_t port = 0;
    uint64_t nextConnection = 1;
    uint16_t pushSeq = 0;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(uint64_t id, asio::ip::tcp::socket socket, std::weak_ptr<LocalService::State> state)
        : id_(id), socket_(std::move(socket)), state_(std::move(state)) {}

    uint64_t id() const { return id_; }

    void read() {
        socket_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](const asio::error_code& code,
                                                                                   size_t length) {
            if (code) {
                self->close();
                return;
            }
            self->splitter_.append(ByteView(self->buffer_).first(length));
            if (!self->deliverFrames()) return;
            self->read();
        });
    }

    void write(std::shared_ptr<const Bytes> bytes) {
        if (closed_) return;
        queued_.push_back(std::move(bytes));
        if (inFlight_.empty()) writeQueued();
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        asio::error_code ignored;
        socket_.close(ignored);
        if (auto state = state_.lock()) {
            {
                std::lock_guard lock(state->mutex);
                state->connections.erase(id_);
            }
            state->connectionsChanged();
        }
    }

    void halfClose() {
        asio::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    }

private:
    // False when the stream was refused and the connection closed.
    bool deliverFrames() {
        auto state = state_.lock();
        if (!state) return false;
        std::vector<ReceivedFrame> frames;
        while (true) {
            Bytes frame;
            const auto result = splitter_.next(frame);
            if (result == FrameSplitter::Result::needMore) {
                if (!frames.empty()) state->received(std::move(frames));
                return true;
            }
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
                received.packet = ServiceCodec::decode(frame).value_or(ServicePacket{});
                received.bytes = std::move(frame);
            }
            frames.push_back(std::move(received));
        }
    }

    void writeQueued() {
        inFlight_.assign(queued_.begin(), queued_.end());
        queued_.clear();
        std::vector<asio::const_buffer> buffers;
        for (const auto& bytes : inFlight_) buffers.emplace_back(bytes->data(), bytes->size());
        asio::async_write(socket_, buffers, [self = shared_from_this()](const asio::error_code& code, size_t) {
            self->inFlight_.clear();
            if (code) {
                self->close();
                return;
            }
            if (!self->queued_.empty()) self->writeQueued();
        });
    }

    uint64_t id_;
    asio::ip::tcp::socket socket_;
    std::weak_ptr<LocalService::State> state_;
    std::array<uint8_t, 64 * 1024> buffer_{};
    FrameSplitter splitter_;
    std::deque<std::shared_ptr<const Bytes>> queued_;
    std::vector<std::shared_ptr<const Bytes>> inFlight_;
    bool closed_ = false;
};

void LocalService::State::accept() {
    acceptor->async_accept([weak = weak_from_this()](const asio::error_code& code, asio::ip::tcp::socket socket) {
        auto self = weak.lock();
        if (!self || code == asio::error::operation_aborted) return;
        if (!code) {
            asio::error_code ignored;
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            std::shared_ptr<Connection> connection;
            {
                std::lock_guard lock(self->mutex);
                const uint64_t id = self->nextConnection++;
                connection = std::make_shared<Connection>(id, std::move(socket), weak);
                self->connections[id] = connection;
            }
            self->connectionsChanged();
            connection->read();
        }
        self->accept();
    });
}

void LocalService::State::received(std::vector<ReceivedFrame> frames) {
    loop.post([weak = weak_from_this(), frames = std::move(frames)]() mutable {
        auto self = weak.lock();
        if (!self) return;
        Outgoing now;
        for (auto& frame : frames) self->handle(std::move(frame), now);
        if (!now.empty()) self->send(std::move(now));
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
    if (frame.heartBeat) {
        if (echo) now.emplace_back(frame.connection, std::make_shared<const Bytes>(kHeartBeat));
        std::lock_guard lock(mutex);
        log.push_back(std::move(frame));
        return;
    }
    const auto replies = handler ? handler(frame) : Script::answerState(0, "")(frame);
    for (const ServiceReply& reply : replies) {
        ServicePacket packet;
        packet.msgAction = kActionReply;
        packet.seq = frame.packet.seq;
        packet.command = reply.command.value_or(frame.packet.command);
        packet.time = static_cast<uint64_t>(Clock::current()->wallMillis());
        packet.statusCode = reply.statusCode;
        packet.body = reply.body;
        packet.attachment = reply.attachment;
        // The attachment follows the head as a buffer of its own: it is not copied into a frame.
        Outgoing parts;
        parts.reserve(2);
        parts.emplace_back(frame.connection, std::make_shared<const Bytes>(ServiceCodec::encodeHead(packet)));
        if (packet.attachment && !packet.attachment->empty()) parts.emplace_back(frame.connection, packet.attachment);
        if (reply.delay <= Duration::zero()) {
            now.insert(now.end(), parts.begin(), parts.end());
        } else {
            loop.postAfter(reply.delay, [weak = weak_from_this(), parts] {
                if (auto self = weak.lock()) self->send(parts);
            });
        }
    }
    std::lock_guard lock(mutex);
    log.push_back(std::move(frame));
}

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

LocalService::LocalService(RunLoop& loop) : state_(std::make_shared<State>(loop)) {}

LocalService::~LocalService() { stop(); }

uint16_t LocalService::start(uint16_t port) {
    State& state = *state_;
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    state.acceptor.emplace(state.io);
    state.acceptor->open(endpoint.protocol());
    state.acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true));
    state.acceptor->bind(endpoint);
    state.acceptor->listen();
    {
        std::lock_guard lock(state.mutex);
        state.port = state.acceptor->local_endpoint().port();
    }
    state.work.emplace(asio::make_work_guard(state.io));
    state.accept();
    state.thread = std::thread([&state] { state.io.run(); });
    return this->port();
}

void LocalService::stop() {
    State& state = *state_;
    if (!state.thread.joinable()) return;
    asio::post(state.io, [&state] {
        asio::error_code ignored;
        state.acceptor->close(ignored);
        std::map<uint64_t, std::shared_ptr<Connection>> open;
        {
            std::lock_guard lock(state.mutex);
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

void LocalService::on(uint32_t command, CommandHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->handlers[command] = std::move(handler);
}

void LocalService::setHeartbeatEcho(bool on) {
    std::lock_guard lock(state_->mutex);
    state_->heartbeatEcho = on;
}

void LocalService::push(uint32_t command, nlohmann::json body) {
    ServicePacket packet;
    packet.msgAction = kActionPush;
    packet.command = command;
    packet.body = std::move(body);
    packet.time = static_cast<uint64_t>(Clock::current()->wallMillis());
    {
        std::lock_guard lock(state_->mutex);
        packet.seq = state_->pushSeq++;
    }
    state_->sendToAll(std::make_shared<const Bytes>(ServiceCodec::encode(packet)));
}

void LocalService::sendRaw(Bytes bytes) { state_->sendToAll(std::make_shared<const Bytes>(std::move(bytes))); }

void LocalService::dropConnections() {
    state_->forEachConnection([](Connection& connection) { connection.close(); });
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
    return state_->log;
}

size_t LocalService::receivedCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->log.size();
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

CommandHandler silent() {
    return [](const ReceivedFrame&) { return std::vector<ServiceReply>{}; };
}

CommandHandler delayed(Duration delay, CommandHandler handler) {
    return [delay, handler](const ReceivedFrame& request) {
        auto replies = handler(request);
        for (auto& reply : replies) reply.delay += delay;
        return replies;
    };
}

CommandHandler twice(CommandHandler handler) {
    return [handler](const ReceivedFrame& request) {
        auto replies = handler(request);
        const auto again = replies;
        replies.insert(replies.end(), again.begin(), again.end());
        return replies;
    };
}

CommandHandler retire(nlohmann::json body) {
    ServiceReply reply;
    reply.body = std::move(body);
    reply.statusCode = 10;
    return answer(std::move(reply));
}

}  // namespace Script

}  // namespace quenta::service
