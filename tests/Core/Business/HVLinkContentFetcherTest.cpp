/*
 * Checks which link contents HVLinkContentFetcher brings back and which of them
 * HVUserMessageBuzManager keeps as JSON. A small web server on the loopback address runs on its
 * own thread and answers by path, including a non-JSON page, an oversized body and redirects. One
 * test walks a table of links through fetch, save and read; the other adds a received link message
 * and looks for the content that was fetched in the background.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Business/HVLinkContentFetcher.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta::test {
namespace {

// A web server on 127.0.0.1 with canned answers by path, one connection at a time.
class CannedWebServer {
public:
    CannedWebServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        // The address was bound with port 0, which lets the system choose a free one; getsockname
        // then fills in the port that url() needs.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, once the socket listens and the port is known. A client that connects
        // before the first accept waits in the listen queue.
        thread_ = std::thread([this] { serve(); });
    }
    ~CannedWebServer() {
        // Set before the socket is shut down. The shutdown wakes a blocked accept, which then
        // fails and ends serve(), so the join below can return.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void serve() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            const ssize_t read = ::recv(client, buffer, sizeof buffer - 1, 0);
            const std::string request(buffer, read > 0 ? static_cast<size_t>(read) : 0);
            const std::string path = request.substr(4, request.find(' ', 4) - 4);
            answer(client, path);
            ::close(client);
        }
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the whole test process.
    static void write(int client, const std::string& text) { ::send(client, text.data(), text.size(), MSG_NOSIGNAL); }
    static void answer(int client, const std::string& path) {
        const auto plain = [&](const std::string& type, const std::string& body) {
            write(client, "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
        };
        if (path == "/p/json/ok") {
            plain("application/json", R"({"title":"ok"})");
        } else if (path == "/p/json/page") {
            plain("text/html", "<html><body>not json</body></html>");
        } else if (path == "/p/json/big") {
            // 50 MB announced and sent until the client gives up.
            const size_t size = 50 * 1024 * 1024;
            write(client, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(size) +
                              "\r\nConnection: close\r\n\r\n");
            // 50 MB in pieces of 64 KB makes 800 sends at most.
            const std::string chunk(64 * 1024, ' ');
            for (size_t sent = 0; sent < size; sent += chunk.size()) {
                // The expected way out: once the client has closed the connection, sending fails
                // and the server is free for the next link.
                if (::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) return;
            }
        } else if (path == "/p/json/to-file") {
            write(client, "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (path == "/p/json/to-ok") {
            // A Location without a host refers to the same server, so the client comes back for
            // /p/json/ok on a new connection.
            write(client, "HTTP/1.1 302 Found\r\nLocation: /p/json/ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            write(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        }
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    // Written by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

using HVLinkContentFetcherTest = BusinessStoreFixture;

TEST_F(HVLinkContentFetcherTest, OnlyJsonOverHttpWithinTheCapIsKept) {
    CannedWebServer web;
    struct Case {
        const char* what;
        std::string url;
        // Whether fetch returns a body, regardless of its content. The HTML page is fetched but
        // not kept, as it is not JSON.
        bool fetched;
        // Whether the body is saved as JSON and can be read back. In the table this is true just
        // for the plain JSON link and the redirect that leads to it.
        bool kept;
    };
    const Case cases[] = {
        {"JSON", web.url("/p/json/ok"), true, true},
        {"a page that is not JSON", web.url("/p/json/page"), true, false},
        {"50 MB", web.url("/p/json/big"), false, false},
        {"a redirect to file://", web.url("/p/json/to-file"), false, false},
        {"a redirect to http", web.url("/p/json/to-ok"), true, true},
        {"a missing page", web.url("/p/json/none"), false, false},
        {"a file:// link", "file:///etc/passwd", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto body = HVLinkContentFetcher::fetch(c.url);
        EXPECT_EQ(body.has_value(), c.fetched);
        // Called for failed fetches as well: an absent body has to be turned down with false, and
        // leave nothing to read back for that link.
        EXPECT_EQ(HVUserMessageBuzManager::saveJsonFileForURL(c.url, body), c.kept);
        EXPECT_EQ(HVUserMessageBuzManager::jsonStringForURL(c.url).has_value(), c.kept);
    }
}

TEST_F(HVLinkContentFetcherTest, AReceivedLinkMessageFetchesItsContentInTheBackground) {
    CannedWebServer web;
    auto message = std::make_shared<HVModelMessage>();
    message->messageType = 1;
    message->address = "13900000002";
    message->serverID = 1;
    message->contentType = HVUserMessageBuzManager::kUrlContentType;
    // The message links to /p/ok, while the content is looked up under /p/json/ok. The server
    // answers 404 for /p/ok itself, so the JSON must have come from the derived address.
    message->msgText = "look: " + web.url("/p/ok");
    ASSERT_TRUE(HVUserMessageBuzManager().addMessage(message, 1));
    // The fetch runs in the background after addMessage has returned, so it has to finish before
    // the result is read.
    settleBackgroundWork();
    EXPECT_EQ(HVUserMessageBuzManager::jsonStringForURL(web.url("/p/json/ok")), R"({"title":"ok"})");
}

}  // namespace
}  // namespace quenta::test
