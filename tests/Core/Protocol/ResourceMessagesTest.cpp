/*
 * Checks the three resource messages: upload (8101), download (8102) and the query for a
 * resource's details (8103). Requests are packed with packFailure(), numbered and read back as
 * frames by the helpers in SessionMessageFrames.h, so header, body and attachment are compared as
 * they would be sent. Replies are given either as JSON to parseBody() or as a whole frame to
 * parse(), and the download message fills different fields in the two cases.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolGetResource.h"
#include "Core/Protocol/ProtocolPostResource.h"
#include "Core/Protocol/QueryResourceInfo.h"
#include "tests/Core/Protocol/SessionMessageFrames.h"

namespace quenta {
namespace {

using nlohmann::json;

class ResourceMessagesTest : public test::DeviceFixture {
protected:
    // A reply frame of the service: `body` and, when given, an attachment.
    static Bytes replyFrame(uint32_t code, const json& body, std::optional<Bytes> attachment = std::nullopt) {
        // The code, body and attachment are set before pack(), since the bytes returned from
        // packingData() are the result of that call.
        ProtocolBase reply;
        reply.packageHeader().ptclModelType = code;
        reply.setBody(body);
        reply.setAttachData(std::move(attachment));
        reply.pack();
        return reply.packingData();
    }
};

TEST_F(ResourceMessagesTest, UploadCarriesTheFileAsAttachment) {
    ProtocolPostResource post;
    post.setSessionID("S-1");
    post.setMimeType("image/png");
    post.setResID("6F1C2A9E-0000-4000-8000-000000000001");
    // The data contains a zero byte before its end, so treating it as a C string would cut it to
    // four bytes and fail the comparison below.
    post.setResData(Bytes{0x89, 'P', 'N', 'G', 0, 1});
    const test::ReadFrame frame = test::sentChecked(post);
    EXPECT_EQ(frame.header.ptclModelType, 8101u);
    EXPECT_EQ(frame.header.msgAction, 1);
    // The body is compared as a whole: the file's bytes are not in it, and with no file name set
    // there is no "fileName" key either. Setting the name and packing the same message again adds
    // it.
    EXPECT_EQ(frame.body, (json{{"sessionId", "S-1"},
                                {"mimeType", "image/png"},
                                {"resourceId", "6F1C2A9E-0000-4000-8000-000000000001"}}));
    ASSERT_TRUE(frame.attachment);
    EXPECT_EQ(*frame.attachment, (Bytes{0x89, 'P', 'N', 'G', 0, 1}));

    post.setFileName("合同.pdf");
    EXPECT_EQ(test::sentChecked(post).body["fileName"], "合同.pdf");
}

TEST_F(ResourceMessagesTest, RequestsWithoutARequiredValuePackNothing) {
    ProtocolPostResource noMime;
    noMime.setSessionID("S-1");
    noMime.setResID("R");
    // packFailure() packs and returns the error, or nothing on success. The description must name
    // the JSON key that lacks a value, and no bytes may be left to send.
    const auto error = noMime.packFailure();
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("mimeType"), std::string::npos);
    EXPECT_TRUE(noMime.packingData().empty());

    ProtocolGetResource noId;
    noId.setSessionID("S-1");
    EXPECT_TRUE(noId.packFailure());

    QueryResourceInfo noSession;
    noSession.setResID("R");
    ASSERT_TRUE(noSession.packFailure());
    EXPECT_NE(noSession.packFailure()->description.find("sessionId"), std::string::npos);
}

TEST_F(ResourceMessagesTest, DownloadAsksForTheCopyOfItsType) {
    struct Case {
        std::optional<std::string> resType;
        const char* resourceId;
    };
    // Only "2" and "0" change the identifier, to "R-9_200" and "R-9_96". An unset, empty or other
    // type, such as "3", asks for the plain "R-9". The type itself never becomes a key of the
    // body.
    const Case cases[] = {{std::nullopt, "R-9"}, {"1", "R-9"}, {"2", "R-9_200"},
                          {"0", "R-9_96"},       {"", "R-9"},  {"3", "R-9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resType.value_or("(none)"));
        ProtocolGetResource get;
        get.setSessionID("S-1");
        get.setResID("R-9");
        get.setResType(c.resType);
        const test::ReadFrame frame = test::sentChecked(get);
        EXPECT_EQ(frame.header.ptclModelType, 8102u);
        EXPECT_EQ(frame.body, (json{{"sessionId", "S-1"}, {"resourceId", c.resourceId}}));
    }
}

TEST_F(ResourceMessagesTest, DownloadReplyByBodyAndByFrame) {
    const json body = {
        {"stateCode", 0},
        {"resourceInfo", {{"resourceId", "R-9"}, {"mimeType", "application/pdf"}, {"fileName", "a.pdf"}}}};
    // The frame carries the same body as the first read plus three bytes, so the differences below
    // come from the way of reading, not from the data.
    const Bytes frame = replyFrame(8102, body, Bytes{1, 2, 3});

    ProtocolGetResource byBody;
    byBody.parseBody(&body);
    EXPECT_EQ(byBody.resID(), "R-9");
    EXPECT_EQ(byBody.mimeType(), "application/pdf");
    EXPECT_EQ(byBody.fileName(), "a.pdf");
    EXPECT_EQ(byBody.resData(), std::nullopt);

    ProtocolGetResource byFrame;
    byFrame.parse(frame);
    EXPECT_EQ(byFrame.stateCode(), 0u);
    EXPECT_EQ(byFrame.resData(), (Bytes{1, 2, 3}));
    // After parse() the message offers the state and the attachment but not the type or file name,
    // although the frame's body has both. A caller needing those has to use parseBody().
    EXPECT_EQ(byFrame.mimeType(), std::nullopt);
    EXPECT_EQ(byFrame.fileName(), std::nullopt);

    ProtocolGetResource wrong;
    read(wrong, R"({"resourceInfo": "R-9"})");
    EXPECT_EQ(wrong.resID(), std::nullopt);
}

TEST_F(ResourceMessagesTest, ResourceInfoReplies) {
    QueryResourceInfo query;
    query.setSessionID("S-1");
    query.setResID("R-5");
    const test::ReadFrame frame = test::sentChecked(query);
    EXPECT_EQ(frame.header.ptclModelType, 8103u);
    EXPECT_EQ(frame.body, (json{{"sessionId", "S-1"}, {"resourceId", "R-5"}}));

    QueryResourceInfo reply;
    // The record renames several keys: "resourceId" to resID, "mimeType" to type and "uri" to
    // resUrl. "modifyTime" is text where a number is expected, so that field alone stays unset and
    // its neighbours are still read.
    read(reply, R"({"stateCode": 0, "resourceInfo": {"resourceId": "R-5", "mimeType": "image/jpeg", "uri": "/r/5",
                    "fileName": "p.jpg", "size": 40960, "createTime": 1362000000000, "modifyTime": "later"}})");
    EXPECT_EQ(reply.resInfo()->resID, "R-5");
    EXPECT_EQ(reply.resInfo()->type, "image/jpeg");
    EXPECT_EQ(reply.resInfo()->resUrl, "/r/5");
    EXPECT_EQ(reply.resInfo()->size, 40960);
    EXPECT_EQ(reply.resInfo()->createTime, 1362000000000);
    EXPECT_EQ(reply.resInfo()->modifyTime, std::nullopt);

    ProtocolPostResource stored;
    read(stored, R"({"stateCode": 801, "stateDesc": "已存在"})");
    EXPECT_EQ(stored.stateCode(), ProtocolPostResource::kStateAlreadyStored);
    // The reply has no "resourceInfo", yet a record is present with its fields unset, so callers
    // may follow the pointer but must check resID.
    ASSERT_TRUE(stored.resInfo());
    EXPECT_EQ(stored.resInfo()->resID, std::nullopt);
}

}  // namespace
}  // namespace quenta
