#include <gtest/gtest.h>

#include "Core/Business/HVDocumentRequest.h"
#include "Core/Business/RequestSending.h"
#include "Core/Model/HVModelDocument.h"
#include "Core/Utils/Outcome.h"
#include "tests/Core/Business/RequestFixture.h"
#include "tools/local-service/DeskReply.h"
#include "tools/local-service/DocumentDesk.h"

namespace quenta {
namespace {

using Documents = std::vector<std::shared_ptr<HVModelDocument>>;

class HVDocumentRequestTest : public test::RequestFixture {
protected:
    // Registers for the four notifications before a test body runs, so a post cannot arrive before
    // someone listens.
    HVDocumentRequestTest() {
        observe({HVDocumentRequest::kPreQuery, HVDocumentRequest::kDelete, HVDocumentRequest::kSave,
                 HVDocumentRequest::kCreate});
    }

    // A notification without a state code reads as -1, so it cannot pass for success, which is 0.
    static int64_t codeOf(const Notification& notification) {
        return valueOf<int64_t>(notification, "stateCode").value_or(-1);
    }
    // Puts the file into the service's store directly, so the service holds it without an upload
    // having been counted.
    void storeOnService(const std::string& resID) {
        resources.store().put(resID, {std::make_shared<const Bytes>(Bytes{1, 2, 3}), "application/pdf", "kept.pdf"});
    }

    // Works on the same store as the resource side, so a file uploaded or put there is found when
    // a document is created from it.
    service::DocumentDesk documents{service, desk, resources.store()};
};

TEST_F(HVDocumentRequestTest, AFileTheServiceLacksIsUploadedThenCreated) {
    const auto info = cacheDocument("doc-1", "plan.pdf", 3000);
    HVDocumentRequest::getInstance().createDocument(info);
    const auto& created = waitForPosts(HVDocumentRequest::kCreate).back();
    EXPECT_EQ(codeOf(created), 0);
    const auto document = valueOf<std::shared_ptr<HVModelDocument>>(created, "document");
    ASSERT_TRUE(document && *document);
    EXPECT_EQ((*document)->documentName, "plan.pdf");
    EXPECT_EQ(valueOf<HVResourceInfo>(created, "resInfo")->resID(), "doc-1");
    EXPECT_EQ(framesOf(8101), 1u);
    ASSERT_TRUE(resources.store().find("doc-1"));
    // The size matches the 3000 bytes cached above, so the whole file arrived and not just its
    // first part.
    EXPECT_EQ(resources.store().find("doc-1")->data->size(), 3000u);
    EXPECT_EQ(documents.documentsOf(kMobile).size(), 1u);
}

TEST_F(HVDocumentRequestTest, AFileTheServiceHasIsCreatedWithoutUpload) {
    storeOnService("doc-2");
    HVResourceInfo info;
    info.setResID("doc-2");
    info.setResName("kept.pdf");
    HVDocumentRequest::getInstance().createDocument(info);
    EXPECT_EQ(codeOf(waitForPosts(HVDocumentRequest::kCreate).back()), 0);
    // No upload frame, against one in the test before: the file's presence on the service is what
    // decides.
    EXPECT_EQ(framesOf(8101), 0u);
    EXPECT_EQ(bodiesOf(13101).back().value("documentName", ""), "kept.pdf");
}

TEST_F(HVDocumentRequestTest, AnUnexpectedCheckAnswerEndsTheShareWithOneFailure) {
    service.on(8103, service::Script::answerState(7, "busy"));
    const auto info = cacheDocument("doc-3", "plan.pdf", 10);
    HVDocumentRequest::getInstance().createDocument(info);
    const auto& failed = waitForPosts(HVDocumentRequest::kCreate);
    // Lets the remaining work finish before counting, so that a second failure post would be seen.
    settleBackgroundWork();
    ASSERT_EQ(failed.size(), 1u);
    // The service's own state 7 is replaced by the network error code, while its text "busy" is
    // passed on unchanged.
    EXPECT_EQ(codeOf(failed.back()), Outcome::kNetworkErrorCode);
    EXPECT_EQ(valueOf<std::string>(failed.back(), "stateDesc"), "busy");
    EXPECT_TRUE(valueOf<HVResourceInfo>(failed.back(), "resInfo"));
    EXPECT_EQ(framesOf(8101) + framesOf(13101), 0u);
}

TEST_F(HVDocumentRequestTest, SavedDocumentsArePagedNewestFirstAndDeleted) {
    for (const char* id : {"r-1", "r-2", "r-3"}) {
        storeOnService(id);
        HVDocumentRequest::getInstance().saveToMyDocuments(id, std::string("name ") + id);
    }
    // Waits for three posts, one per save, so the paging below does not start while a save is
    // still under way.
    const auto& saved = waitForPosts(HVDocumentRequest::kSave, 3);
    for (const auto& each : saved) EXPECT_EQ(codeOf(each), 0);

    HVDocumentRequest::getInstance().queryPreDocuments(std::nullopt, 2);
    const auto page = valueOf<Documents>(waitForPosts(HVDocumentRequest::kPreQuery).back(), "docList");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 2u);
    EXPECT_EQ((*page)[0]->resourceId, "r-3");
    // Asking without a starting document is sent as documentId 0, which yields the newest page:
    // r-3 comes first of the three saved.
    EXPECT_EQ(bodiesOf(13102).back().value("documentId", -1), 0);

    HVDocumentRequest::getInstance().deleteDocument(*(*page)[0]->documentID);
    EXPECT_EQ(codeOf(waitForPosts(HVDocumentRequest::kDelete).back()), 0);
    // The same id again: the entry is gone by now, so the service answers with its not-found
    // state, and that code reaches the caller as it is.
    HVDocumentRequest::getInstance().deleteDocument(*(*page)[0]->documentID);
    EXPECT_EQ(codeOf(waitForPosts(HVDocumentRequest::kDelete, 2).back()), service::DeskReply::kStateNotFound);
    // Three saved less one deleted leaves 2; the repeated deletion took nothing more away.
    EXPECT_EQ(documents.documentsOf(kMobile).size(), 2u);

    // A file the service does not hold cannot be kept: the refusal reads as a failure.
    HVDocumentRequest::getInstance().saveToMyDocuments("unknown", "x");
    // The fourth save post, after the three from the loop above.
    EXPECT_EQ(codeOf(waitForPosts(HVDocumentRequest::kSave, 4).back()), Outcome::kNetworkErrorCode);
}

TEST_F(HVDocumentRequestTest, SignedOutOperationsReportTheFailureAndSendNothing) {
    signOut();
    HVDocumentRequest::getInstance().deleteDocument(5);
    HVDocumentRequest::getInstance().queryPreDocuments(std::nullopt, 10);
    HVDocumentRequest::getInstance().createDocument(cacheDocument("doc-4", "plan.pdf", 10));
    EXPECT_EQ(valueOf<std::string>(waitForPosts(HVDocumentRequest::kDelete).back(), "stateDesc"), Outcome::kNetworkErrorText);
    EXPECT_EQ(codeOf(waitForPosts(HVDocumentRequest::kPreQuery).back()), Outcome::kNetworkErrorCode);
    EXPECT_EQ(valueOf<std::string>(waitForPosts(HVDocumentRequest::kCreate).back(), "stateDesc"), "网络异常");
    // The failures are produced on the client: neither the deletion, the query nor the file check
    // leaves a frame on the service.
    EXPECT_EQ(framesOf(13103) + framesOf(13102) + framesOf(8103), 0u);
}

}  // namespace
}  // namespace quenta
