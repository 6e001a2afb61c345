/*
 * Follows a request's outcome from the point where it arises to the delegate or, when no handler
 * takes a failure, to a toast. The tests drive a ScriptedRequest by hand, let loop().runPending()
 * carry out the queued delivery, and compare what was recorded with what was expected. Delivered
 * outcomes can only be checked after that run, since reporting one merely queues it. Delegates
 * write into the fixture's calls and the installed presenter into its toasts, so both must belong
 * to the case being checked.
 */
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/Request/HVRequest.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using Toast = RecordingToastPresenter::Toast;

// A request whose outcomes the test reports by hand, as a subclass does after an answer.
class ScriptedRequest : public HVRequest {
public:
    // Raises the running flag and sends nothing; the outcome comes from whichever answer method
    // the test calls next.
    void start() { setRequesting(true); }
    // Code and text go in before onRequestError(), so the reported failure carries them. A missing
    // text reaches the delegate as "未知错误", while an empty string stays empty, as two rows of the
    // delivery table show.
    void answerFailure(int32_t code, std::optional<std::string> text) {
        setStateCode(code);
        setStateDesc(std::move(text));
        onRequestError();
    }
    // Leaves the description alone, which is why a first success arrives with code 0 and still the
    // initial text "未正常执行".
    void answerSuccess() {
        setStateCode(0);
        onRequestResponse();
    }
    void startWithoutSession() {
        setRequesting(true);
        // With no session, sessionIdOrFail() itself reports the failure, so no answer method is
        // called here. FAIL() returns from the enclosing function and therefore needs it to return
        // void.
        if (sessionIdOrFail()) FAIL() << "no session was expected";
    }
};

// What the delegate saw: which call, the request's state and flag at that moment.
struct Call {
    std::string operation;
    int32_t stateCode;
    std::string stateDesc;
    // Tells the two kinds of failure apart: already false when a service answer is delivered,
    // still true during the delegate call for a transport error.
    bool requesting;
    bool operator==(const Call&) const = default;
};

class HVRequestTest : public test::ManualClockTest {
protected:
    // The toasts member is initialised before this body runs, so the presenter installed here
    // already exists.
    HVRequestTest() { ToastPresenter::install(toasts); }
    ~HVRequestTest() override { ToastPresenter::install(nullptr); }

    // A delegate answering success, failure, both or neither.
    std::shared_ptr<HVRequestDelegate> delegateWith(bool response, bool error) {
        // The caller has to hold the returned pointer for as long as calls are expected, because a
        // request does not keep its delegate alive.
        auto delegate = std::make_shared<HVRequestDelegate>();
        auto record = [this](const char* operation) {
            return [this, operation](HVRequest& request) {
                EXPECT_TRUE(RunLoop::isMainThread());
                calls.push_back({operation, request.stateCode(), request.stateDesc(), request.isRequesting()});
            };
        };
        // A handler that is not set stays an empty function, which is how a case says that the
        // delegate does not answer that outcome.
        if (response) delegate->onRequestResponse = record("response");
        if (error) delegate->onRequestError = record("error");
        return delegate;
    }

    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    std::vector<Call> calls;
};

// startAsyn() is not overridden by ScriptedRequest, so this pins the untouched starting state:
// code -1, its initial text, the flag down and no toast.
TEST_F(HVRequestTest, ANewRequestHasNotRunAndDeliversNothing) {
    auto request = std::make_shared<ScriptedRequest>();
    request->setDelegate(delegateWith(true, true));
    request->startAsyn();
    loop().runPending();
    EXPECT_EQ(request->stateCode(), -1);
    EXPECT_EQ(request->stateDesc(), "未正常执行");
    EXPECT_FALSE(request->isRequesting());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(toasts->toasts().empty());
}

// Every outcome with and without a delegate that answers it: what the delegate sees (state and the
// running flag at the call) and which toast stands instead.
TEST_F(HVRequestTest, DeliveryTable) {
    enum class Outcome { success, serviceError, transportError };
    struct Case {
        const char* name;
        Outcome outcome;
        int32_t code;
        std::optional<std::string> text;  // the answer's text, or the transport error's reason
        bool delegateAnswersResponse;
        bool delegateAnswersError;
        std::vector<Call> expectedCalls;
        std::vector<Toast> expectedToasts;
    };
    const Toast unknownToast{"未知错误", 2.0, "center"};
    // Reading one row: code 310 with "群已解散" and a delegate that answers only successes gives no
    // call, so the text is expected as a toast. If the delegate answers errors, the same failure
    // becomes one call and no toast.
    const std::vector<Case> cases = {
        {"success to delegate", Outcome::success, 0, std::nullopt, true, true, {{"response", 0, "未正常执行", false}}, {}},
        {"success without delegate shows nothing", Outcome::success, 0, std::nullopt, false, false, {}, {}},
        {"service error to delegate", Outcome::serviceError, 310, "群已解散", true, true,
         {{"error", 310, "群已解散", false}}, {}},
        {"service error without text", Outcome::serviceError, 310, std::nullopt, false, true,
         {{"error", 310, "未知错误", false}}, {}},
        {"service error with empty text", Outcome::serviceError, 310, "", false, true, {{"error", 310, "", false}}, {}},
        {"service error toasts its text", Outcome::serviceError, 310, "群已解散", true, false, {},
         {{"群已解散", 2.0, "center"}}},
        {"service error toasts unknown error", Outcome::serviceError, 7, std::nullopt, false, false, {}, {unknownToast}},
        {"transport error to delegate, flag cleared after", Outcome::transportError, -1, "timeout", false, true,
         {{"error", -1, "timeout", true}}, {}},
        {"transport error toasts its reason", Outcome::transportError, -1, "没有连接服务器.", true, false, {},
         {{"没有连接服务器.", 2.0, "center"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Each case gets a fresh presenter, stored in the member and installed in one step, so the
        // comparison below reads the very one that received this case's toasts.
        ToastPresenter::install(toasts = std::make_shared<RecordingToastPresenter>());
        auto request = std::make_shared<ScriptedRequest>();
        // Held in a local until the end of the case; passed as a temporary, it would be gone
        // before the loop runs.
        auto delegate = delegateWith(c.delegateAnswersResponse, c.delegateAnswersError);
        request->setDelegate(delegate);
        request->start();
        switch (c.outcome) {
        case Outcome::success: request->answerSuccess(); break;
        case Outcome::serviceError: request->answerFailure(c.code, c.text); break;
        // Dereferences the text, so a transport row must always give one. The 0 belongs to the
        // error; the request's own code is expected to become -1.
        case Outcome::transportError: request->onError(Error{"socket", 0, *c.text}); break;
        }
        // Holds although the outcome was reported on this same thread: delivery waits for the loop
        // in that case too.
        EXPECT_TRUE(calls.empty()) << "delivered before the main loop ran";
        loop().runPending();
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(toasts->toasts(), c.expectedToasts);
        EXPECT_FALSE(request->isRequesting());
    }
}

TEST_F(HVRequestTest, ARequestTheScreenLetGoStillDeliversItsOutcome) {
    auto delegate = delegateWith(true, true);
    std::weak_ptr<HVRequest> watched;
    {
        auto request = std::make_shared<ScriptedRequest>();
        watched = request;
        request->setDelegate(delegate);
        request->start();
        // The thread's copy of the pointer is gone after join() and the local one at the end of
        // the block, so only the pending delivery can keep the request alive until the loop runs.
        std::thread background([request] { request->answerFailure(404, "不在群中"); });
        background.join();
    }
    loop().runPending();
    EXPECT_EQ(calls, (std::vector<Call>{{"error", 404, "不在群中", false}}));
    // Once the delivery is done nothing may still hold the request, or it would leak.
    EXPECT_TRUE(watched.expired());
}

TEST_F(HVRequestTest, ADelegateThatWentAwayGetsNothingAndTheFailureIsShown) {
    auto request = std::make_shared<ScriptedRequest>();
    request->setDelegate(delegateWith(true, true));  // nobody keeps it
    request->onError(Error{"socket", 0, "连接已关闭."});
    // A success without a delegate is dropped silently, so the one toast expected below comes from
    // the error before it.
    request->answerSuccess();
    loop().runPending();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(toasts->toasts(), (std::vector<Toast>{{"连接已关闭.", 2.0, "center"}}));
}

TEST_F(HVRequestTest, OutcomesAreDeliveredInTheOrderTheyArose) {
    auto request = std::make_shared<ScriptedRequest>();
    auto delegate = delegateWith(true, true);
    request->setDelegate(delegate);
    // The loop does not run between the two reports, so both wait in the queue together and their
    // order is really tested.
    request->answerSuccess();
    request->onError(Error{"socket", 0, "timeout"});
    loop().runPending();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "response");
    EXPECT_EQ(calls[1].operation, "error");
    EXPECT_EQ(calls[1].stateDesc, "timeout");
}

TEST_F(HVRequestTest, StartingWithoutSessionFailsWithNullSessionId) {
    // Drops the shared session manager first, so that the request finds no session id. As no
    // delegate is set, the failure shows up as a toast.
    SessionManager::resetInstance();
    auto request = std::make_shared<ScriptedRequest>();
    request->startWithoutSession();
    loop().runPending();
    EXPECT_EQ(request->stateCode(), -1);
    EXPECT_EQ(toasts->toasts(), (std::vector<Toast>{{"null sessionid", 2.0, "center"}}));
    EXPECT_FALSE(request->isRequesting());
}

}  // namespace
}  // namespace quenta
