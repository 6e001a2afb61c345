/*
 * Runs document creation against the test service and checks what the caller is told: the outcome,
 * the upload progress, or a toast when no delegate is set. The fixture's delegate turns each
 * outcome into a short string and keeps each progress fraction, and the tests compare those two
 * lists. A test starts a request, waits for the first outcome, and lets background work settle
 * where it must prove that nothing follows. Answers come from the service's desks unless a test
 * scripts one for a command.
 */
#include <thread>

#include <gtest/gtest.h>

#include "Core/Business/Request/HVCreateDocumentRequest.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "tests/Core/Business/RequestFixture.h"
#include "tools/local-service/DocumentDesk.h"

namespace quenta {
namespace {

class HVCreateDocumentRequestTest : public test::RequestFixture {
protected:
    // Installing the recorder first means that a test can check both that a toast was shown and
    // that none was. The handlers write to the lists through this, so the delegate is tied to the
    // fixture's lifetime.
    HVCreateDocumentRequestTest() {
        ToastPresenter::install(toasts);
        delegate->onRequestResponse = [this](HVRequest& request) { outcomes.push_back("response " + std::to_string(request.stateCode())); };
        // An error keeps its code and text in one string: code 9 with "no room" becomes "error 9
        // no room". With an empty text the space after the code remains.
        delegate->onRequestError = [this](HVRequest& request) {
            outcomes.push_back("error " + std::to_string(request.stateCode()) + " " + request.stateDesc());
        };
        delegate->onProgress = [this](float fraction) {
            // The list has no lock, so the fractions have to arrive on the main loop's thread.
            EXPECT_TRUE(RunLoop::main().isLoopThread());
            fractions.push_back(fraction);
        };
    }
    // Takes the recorder out again, so that toasts of a later test do not land in it.
    ~HVCreateDocumentRequestTest() override { ToastPresenter::install(nullptr); }

    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    std::shared_ptr<HVRequestDelegate> delegate = std::make_shared<HVRequestDelegate>();
    std::vector<std::string> outcomes;
    std::vector<float> fractions;
    service::DocumentDesk documents{service, desk, resources.store()};
};

TEST_F(HVCreateDocumentRequestTest, AShareUploadsWithProgressAndCreatesTheDocument) {
    auto request = HVCreateDocumentRequest::create(cacheDocument("doc-1", "plan.pdf", 200000), delegate);
    request->startAsyn();
    request.reset();  // the pending work keeps it
    waitFor([&] { return !outcomes.empty(); }, "the outcome");
    EXPECT_EQ(outcomes, std::vector<std::string>{"response 0"});
    // Stops here when no progress came, because the range check below would pass on an empty list.
    ASSERT_FALSE(fractions.empty());
    for (const float fraction : fractions) {
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LE(fraction, 1.0f);
    }
    EXPECT_EQ(documents.documentsOf(kMobile).size(), 1u);
}

TEST_F(HVCreateDocumentRequestTest, AFileAlreadyStoredIsSharedWithoutUploadOrProgress) {
    // Puts the file in the service's store under the id that the request will name, so the check
    // finds it there.
    resources.store().put("doc-2", {std::make_shared<const Bytes>(Bytes{1, 2}), "application/pdf", "kept.pdf"});
    HVResourceInfo info;
    info.setResID("doc-2");
    info.setResName("kept.pdf");
    HVCreateDocumentRequest::create(info, delegate)->startAsyn();
    waitFor([&] { return !outcomes.empty(); }, "the outcome");
    EXPECT_EQ(outcomes, std::vector<std::string>{"response 0"});
    EXPECT_TRUE(fractions.empty());
    // 8101 is the upload command, so no frame of it means the stored file was used as it is.
    EXPECT_EQ(framesOf(8101), 0u);
}

TEST_F(HVCreateDocumentRequestTest, ProgressArrivesAsAFractionOnTheMainLoopAndStopsWithTheRequest) {
    auto request = HVCreateDocumentRequest::create(cacheDocument("doc-3", "plan.pdf", 100), delegate);
    // The call comes from another thread with 50 and must be heard as 0.5. The join ends only the
    // call; the delivery on the main loop is awaited below.
    std::thread([request] { request->onProgress(50); }).join();
    waitFor([&] { return !fractions.empty(); }, "the progress");
    EXPECT_EQ(fractions, std::vector<float>{0.5f});

    request->startAsyn();
    waitFor([&] { return !outcomes.empty(); }, "the outcome");
    // Gives up the test's own reference and lets pending work finish, so that the request is gone
    // before the same file is uploaded again.
    request.reset();
    settleBackgroundWork();
    // Another upload of the same file reports its progress to nobody.
    fractions.clear();
    // Set through the main loop, not directly in the response handler, so that the handler's
    // thread does not write it.
    bool uploaded = false;
    HVResourceInfo again;
    again.setResID("doc-3");
    ResourceManager::getInstance()->uploadImgWithData(
        Bytes(100000, 1), again,
        std::make_shared<MessageManagerDelegate>(
            nullptr, MessageManagerDelegate::ErrorHandler(),
            [&](const std::shared_ptr<ProtocolBase>&, const std::any&) { Dispatch::async_main([&] { uploaded = true; }); },
            std::any()));
    waitFor([&] { return uploaded; }, "the second upload");
    // Progress could still be on its way when the upload's answer is heard, so the list is
    // compared after this.
    settleBackgroundWork();
    EXPECT_TRUE(fractions.empty());
}

TEST_F(HVCreateDocumentRequestTest, EveryFailureEndsTheRequestOnce) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string outcome;
    };
    // An unexpected check answer is reported as -1 with the service's text, so its 7 does not
    // reach the delegate, whereas a refused create keeps its own code 9. The loop does not undo a
    // script between cases, and the last case scripts the create answer alone.
    const std::vector<Case> cases{
        {"unexpected check answer", [&] { service.on(8103, service::Script::answerState(7, "busy")); }, "error -1 busy"},
        {"create refused", [&] {
             service.on(8103, service::Script::answerState(0, ""));
             service.on(13101, service::Script::answerState(9, "no room"));
         }, "error 9 no room"},
        // The create answer reads a missing text as the empty one, which stays empty.
        {"create refused without text", [&] { service.on(13101, service::Script::answer(nlohmann::json{{"stateCode", 9}})); },
         "error 9 "},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        outcomes.clear();
        each.arrange();
        HVCreateDocumentRequest::create(cacheDocument("doc-4", "plan.pdf", 10), delegate)->startAsyn();
        waitFor([&] { return !outcomes.empty(); }, "the outcome");
        // Waits past the first outcome, so that a second one would be in the list and fail the
        // comparison.
        settleBackgroundWork();
        EXPECT_EQ(outcomes, std::vector<std::string>{each.outcome});
    }
    EXPECT_TRUE(toasts->toasts().empty());
}

TEST_F(HVCreateDocumentRequestTest, WithoutASessionTheCheckFailsAndAToastShowsWhenNobodyListens) {
    signOut();
    // With a null delegate the outcome list stays empty, so the toast is what the test waits for.
    HVCreateDocumentRequest::create(cacheDocument("doc-5", "plan.pdf", 10), nullptr)->startAsyn();
    waitFor([&] { return !toasts->toasts().empty(); }, "the toast");
    EXPECT_EQ(toasts->toasts().front().text, "null sessionid");
}

}  // namespace
}  // namespace quenta
