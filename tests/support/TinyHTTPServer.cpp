/*
 * Serves HTTP with plain blocking sockets: the constructor's accept thread starts a thread per
 * connection, and that thread reads one request, looks up its answer by path, records it and then
 * replies or holds the connection open. One mutex guards the answers, the recorded requests, the
 * connection lists and the stop flag. An answer has to be set before its request arrives, because
 * it is looked up once. Accepted connections stay open until the destructor has joined the
 * threads, so a descriptor number cannot be reused while a thread still works with it.
 */
#include "tests/support/TinyHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "Platform/Foundation/RunLoop.h"

namespace quenta::test {

namespace {
int listeningSocket(uint16_t& port, bool listen) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The address carries port 0, so the kernel picks a free port at bind and getsockname reads it
    // back. Without listen the port is bound but refuses connections.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        (listen && ::listen(fd, 16) != 0) || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no listening socket");
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

TinyHTTPServer::TinyHTTPServer() {
    listener_ = listeningSocket(port_, true);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TinyHTTPServer::~TinyHTTPServer() {
    std::vector<std::thread> threads;
    {
        // Setting the flag and shutting down the connections under one lock wakes threads blocked
        // in recv. They are joined after the lock is released, because serve() needs the mutex to
        // finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const int fd : connections_) ::shutdown(fd, SHUT_RDWR);
        threads.swap(connectionThreads_);
    }
    ::shutdown(listener_, SHUT_RDWR);
    acceptThread_.join();
    for (auto& thread : threads) thread.join();
    for (const int fd : connections_) ::close(fd);
    ::close(listener_);
}

uint16_t TinyHTTPServer::closedPort() {
    uint16_t port = 0;
    ::close(listeningSocket(port, false));
    return port;
}

void TinyHTTPServer::answer(const std::string& path, std::string body, int status) {
    std::lock_guard lock(mutex_);
    answers_[path] = Answer{status, std::move(body), {}};
}

void TinyHTTPServer::redirect(const std::string& path, std::string location) {
    std::lock_guard lock(mutex_);
    answers_[path] = Answer{302, {}, std::move(location)};
}

// Returns a copy, so a test can inspect it while connection threads go on recording.
std::vector<TinyHTTPServer::Request> TinyHTTPServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TinyHTTPServer::wakeMainLoop() {
    RunLoop::main().post([] {});
}

size_t TinyHTTPServer::record(Request request) {
    size_t index;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        // The index stays valid after the lock is released, since requests are only ever appended;
        // serve() uses it later to mark a held request.
        index = requests_.size() - 1;
    }
    wakeMainLoop();
    return index;
}

void TinyHTTPServer::acceptLoop() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // The lock covers both the stop check and the registration, so the destructor either finds
        // this connection in its lists or the connection is closed here.
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            return;
        }
        connections_.push_back(fd);
        connectionThreads_.emplace_back([this, fd] { serve(fd); });
    }
}

void TinyHTTPServer::serve(int fd) {
    std::string received;
    char buffer[4096];
    auto readMore = [&] {
        const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count > 0) received.append(buffer, static_cast<size_t>(count));
        return count > 0;
    };
    size_t headerEnd;
    while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore()) return;
    }
    Request request;
    const std::string head = received.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    request.method = requestLine.substr(0, requestLine.find(' '));
    // For "GET /a?b=1 HTTP/1.1" the target starts at 4 and the last space is at 10, which leaves
    // the six characters "/a?b=1".
    const size_t targetStart = request.method.size() + 1;
    request.target = requestLine.substr(targetStart, requestLine.rfind(' ') - targetStart);
    while (lineEnd != std::string::npos) {
        const size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            request.headers[lower(line.substr(0, colon))] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        lineEnd = next;
    }
    // A request without this header gets an empty entry here, which reads as length 0 and so as an
    // empty body.
    const size_t bodyLength = std::strtoul(request.headers["content-length"].c_str(), nullptr, 10);
    while (received.size() - headerEnd - 4 < bodyLength) {
        if (!readMore()) return;
    }
    request.body = received.substr(headerEnd + 4, bodyLength);

    const std::string path = request.target.substr(0, request.target.find('?'));
    std::optional<Answer> answer;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = answers_.find(path); found != answers_.end()) answer = found->second;
    }
    // Recording comes before the reply, so a client that has its answer can already find its
    // request in requests().
    const size_t index = record(std::move(request));
    if (answer) {
        const std::string response = "HTTP/1.1 " + std::to_string(answer->status) +
                                     " Answer\r\nContent-Type: text/xml\r\n" +
                                     (answer->location.empty() ? "" : "Location: " + answer->location + "\r\n") + "Content-Length: " +
                                     std::to_string(answer->body.size()) + "\r\nConnection: close\r\n\r\n" + answer->body;
        ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
    }
    // Reads on until the client closes; for a path without an answer, this is the hold.
    while (readMore()) {
    }
    if (!answer) {
        std::lock_guard lock(mutex_);
        // The destructor's shutdown ends the read loop too, so the flag is set only when the
        // server is not stopping.
        requests_[index].closedByClient = !stopping_;
    }
    wakeMainLoop();
}

}  // namespace quenta::test
