/*
 * Checks the request bodies and replies of the four document messages, types 13101 to 13104. The
 * request test hands a table to test::expectRequests, where a row holds a label, a factory that
 * fills one message, the type number and the JSON body expected. The reply test gives JSON to a
 * new message, either as a frame from test::serviceFrame through parse or as a bare body through
 * parseBody, and then reads the message's fields. Messages are not shared between cases; only the
 * JSON constant for a bare success is read twice.
 */
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolCreateDocument.h"
#include "Core/Protocol/ProtocolDeleteDocument.h"
#include "Core/Protocol/ProtocolQueryPreDocuments.h"
#include "Core/Protocol/ProtocolSaveToMyDocuments.h"
#include "tests/Core/Protocol/MessageRoundTrip.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using nlohmann::json;

class DocumentMessagesTest : public test::ManualClockTest {};

TEST_F(DocumentMessagesTest, RequestBodies) {
    test::expectRequests({
        {"13101 without a mime type still carries the description",
         [] {
             // mimeType stays unset, and the expected body has no such key, neither null nor an
             // empty text.
             auto m = std::make_unique<ProtocolCreateDocument>();
             m->setSessionID("s-1");
             m->resourceId = "res-1";
             m->documentName = "周报.doc";
             m->descr = "第一周";
             return m;
         },
         13101, R"({"sessionId": "s-1", "resourceId": "res-1", "documentName": "周报.doc", "descr": "第一周"})"_json},
        {"13101",
         [] {
             auto m = std::make_unique<ProtocolCreateDocument>();
             m->setSessionID("s-1");
             m->resourceId = "res-1";
             m->documentName = "周报.doc";
             m->mimeType = "application/msword";
             return m;
         },
         13101,
         R"({"sessionId": "s-1", "resourceId": "res-1", "documentName": "周报.doc",
             "mimeType": "application/msword"})"_json},
        {"13102 without a document still carries the count",
         [] {
             auto m = std::make_unique<ProtocolQueryPreDocuments>();
             m->setSessionID("s-1");
             m->count = 25;
             return m;
         },
         13102, R"({"sessionId": "s-1", "count": 25})"_json},
        {"13102",
         [] {
             auto m = std::make_unique<ProtocolQueryPreDocuments>();
             m->setSessionID("s-1");
             // The id is above 2^32 (4294967296), so a 32-bit step on the way to documentId would
             // change the number. The row before leaves documentID unset and expects the key to be
             // absent.
             m->documentID = 5'000'000'123;
             m->count = 25;
             return m;
         },
         13102, R"({"sessionId": "s-1", "documentId": 5000000123, "count": 25})"_json},
        {"13103",
         [] {
             auto m = std::make_unique<ProtocolDeleteDocument>();
             m->setSessionID("s-1");
             m->documentID = 12;
             return m;
         },
         13103, R"({"sessionId": "s-1", "documentId": 12})"_json},
        {"13104",
         [] {
             auto m = std::make_unique<ProtocolSaveToMyDocuments>();
             m->setSessionID("s-1");
             m->resourceId = "res-2";
             m->documentName = "合同.pdf";
             return m;
         },
         13104, R"({"sessionId": "s-1", "resourceId": "res-2", "documentName": "合同.pdf"})"_json},
    });
}

TEST_F(DocumentMessagesTest, Replies) {
    ProtocolDeleteDocument deleted;
    // An empty object has no stateCode and no stateDesc; they read as 0 and "".
    deleted.parse(test::serviceFrame(json::object()));
    EXPECT_EQ(deleted.stateCode(), 0u);
    EXPECT_EQ(deleted.stateDesc(), "");

    // A success without a documents key gives a list that is present but empty, so a caller can
    // tell "no documents" from a refusal, where the list stays unset.
    ProtocolQueryPreDocuments empty;
    const json bare = R"({"stateCode": 0})"_json;
    empty.parseBody(&bare);
    ASSERT_TRUE(empty.docList.has_value());
    EXPECT_TRUE(empty.docList->empty());

    // This reply carries no stateCode, and its list is read as for state 0.
    ProtocolQueryPreDocuments page;
    const json two = R"({"documents": [{"id": 5000000123, "documentName": "周报.doc"}, {"id": 3}]})"_json;
    page.parseBody(&two);
    ASSERT_EQ(page.docList->size(), 2u);
    EXPECT_EQ((*page.docList)[0]->documentID, 5'000'000'123);
    EXPECT_EQ((*page.docList)[0]->documentName, "周报.doc");

    // State 7 leaves docList unset although the body does carry a document.
    ProtocolQueryPreDocuments refused;
    const json refusal = R"({"stateCode": 7, "documents": [{"id": 3}]})"_json;
    refused.parseBody(&refusal);
    EXPECT_FALSE(refused.docList.has_value());

    // The document is read whatever the state, and only when the reply carries it.
    ProtocolCreateDocument created;
    const json withDocument = R"({"stateCode": 2, "stateDesc": "重名", "document": {"id": 4, "resourceId": "r"}})"_json;
    created.parseBody(&withDocument);
    EXPECT_EQ(created.stateCode(), 2u);
    ASSERT_TRUE(created.document);
    EXPECT_EQ(created.document->documentID, 4);
    // The bare success has no document key, so the pointer stays null; test it before use, even at
    // state 0.
    ProtocolSaveToMyDocuments saved;
    saved.parseBody(&bare);
    EXPECT_FALSE(saved.document);
}

}  // namespace
}  // namespace quenta
