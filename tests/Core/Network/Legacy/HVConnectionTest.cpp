/*
 * Drives HVConnection over real HTTP against a small server on 127.0.0.1. The outcome of a post
 * reaches one of two hooks while the main loop runs, so each test posts, runs the loop until a
 * condition holds, and then compares what RecordingConnection noted with what was sent or
 * received.
 */
#include "Core/Network/Legacy/HVConnection.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "Platform/Net/NetworkActivityIndicator.h"
#include "tests/support/TinyHTTPServer.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {
namespace {

// A refining class that records the outcomes the hooks hear.
class RecordingConnection : public HVConnection {
public:
    std::vector<std::string> finished;
    std::vector<Error> failures;

protected:
    void connectionDidFailWithError(const Error& error) override { failures.push_back(error); }
    void connectionContentDidFinishLoading(const std::string& content) override { finished.push_back(content); }
};

class HVConnectionTest : public ManualClockTest {
protected:
    HVConnectionTest() {
        // The transfers go straight to 127.0.0.1 whatever proxy the environment names.
        setenv("no_proxy", "*", 1);
        // Bounds a wait in which nothing happens: runUntil then returns false and the test fails
        // instead of hanging.
        loop().setIdleGuard(std::chrono::seconds(5));
    }

    // Either outcome ends the wait, so an unexpected failure is reported with its description and
    // not as a missing answer.
    bool settled() const { return connection->finished.size() + connection->failures.size() > 0; }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on with its next
    // line.
    void waitFor(const std::function<bool()>& condition, const char* what) {
        ASSERT_TRUE(loop().runUntil(condition)) << "waiting for " << what;
    }

    TinyHTTPServer server;
    std::shared_ptr<RecordingConnection> connection = std::make_shared<RecordingConnection>();
};

TEST_F(HVConnectionTest, PostsTheXMLAndHandsTheAnswerToTheHook) {
    const std::string xml = "<?xml version=\"1.0\"?><query name=\"张三\">a &amp; b</query>";
    const std::string answer = "<result code=\"0\">好</result>";
    // The answer is registered under the encoded path without the query, as the server sees it.
    server.answer("/service/query%20one", answer);

    connection->post("http://127.0.0.1:" + std::to_string(server.port()) + "/service/query one?q=a&b=[1]", xml);
    EXPECT_TRUE(NetworkActivityIndicator::isVisible());
    waitFor([&] { return settled(); }, "the answer");

    ASSERT_TRUE(connection->failures.empty()) << connection->failures[0].description;
    ASSERT_EQ(connection->finished, std::vector<std::string>{answer});
    EXPECT_EQ(connection->dataString(), answer);
    EXPECT_EQ(connection->bufData(), toBytes(answer));
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    // The space becomes %20, and in the query & becomes %26 and the brackets %5B and %5D, while ?
    // and = stay as they are.
    EXPECT_EQ(request.target, "/service/query%20one?q=a%26b=%5B1%5D");
    EXPECT_EQ(request.headers.at("content-type"), "text/xml");
    EXPECT_EQ(request.headers.at("content-length"), std::to_string(xml.size()));
    EXPECT_EQ(request.body, xml);
    EXPECT_EQ(request.headers.count("cookie"), 0u);
}

TEST_F(HVConnectionTest, ASecondPostCancelsTheFirst) {
    server.answer("/fast", "<second/>");
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());

    // No answer is registered for /held, so this request is still open when the second post comes.
    connection->post(base + "/held", "<first/>");
    // Without this wait the second post could cancel the first before it reached the server, and
    // requests()[0] below would be the wrong request.
    waitFor([&] { return server.requests().size() == 1; }, "the first request");
    connection->post(base + "/fast", "<second/>");

    waitFor([&] { return settled(); }, "the second answer");
    waitFor([&] { return server.requests()[0].closedByClient; }, "the first connection to close");
    EXPECT_EQ(connection->finished, std::vector<std::string>{"<second/>"});
    EXPECT_TRUE(connection->failures.empty());
    EXPECT_EQ(connection->dataString(), "<second/>");
}

TEST_F(HVConnectionTest, ARefusedConnectionCallsTheFailureHook) {
    connection->post("http://127.0.0.1:" + std::to_string(TinyHTTPServer::closedPort()) + "/x", "<x/>");
    waitFor([&] { return settled(); }, "the failure");

    ASSERT_EQ(connection->failures.size(), 1u);
    EXPECT_FALSE(connection->failures[0].description.empty());
    EXPECT_TRUE(connection->finished.empty());
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());
}

}  // namespace
}  // namespace quenta::test
