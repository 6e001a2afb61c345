#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quenta::test {

// An HTTP/1.1 server on 127.0.0.1 for tests, one thread per connection. It records every request
// and answers it with the status and body set for its path; a path without an answer is held open
// until the client closes the connection. Every recorded change wakes the main loop.
class TinyHTTPServer {
public:
    struct Request {
        std::string method;
        std::string target;  // as sent: path and query
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
        bool closedByClient = false;  // a held request whose client went away
    };

    TinyHTTPServer();
    ~TinyHTTPServer();

    uint16_t port() const { return port_; }
    void answer(const std::string& path, std::string body, int status = 200);
    // Answers the path with a 302 redirect to the location.
    void redirect(const std::string& path, std::string location);
    std::vector<Request> requests() const;

    // A port of 127.0.0.1 where nothing listens.
    static uint16_t closedPort();

private:
    void acceptLoop();
    void serve(int fd);
    size_t record(Request request);
    static void wakeMainLoop();

    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    bool stopping_ = false;
    struct Answer {
        int status;
        std::string body;
        std::string location;  // a redirect's target, else empty
    };
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
    std::vector<int> connections_;
    std::vector<std::thread> connectionThreads_;
};

}  // namespace quenta::test
