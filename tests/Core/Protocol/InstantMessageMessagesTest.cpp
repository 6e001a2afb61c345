/*
 * Checks the instant-message commands in both directions: the JSON that a filled request or
 * acknowledgement sends, and the fields that a reply or push fills in. Requests go through a table
 * whose rows are built, packed, parsed back and compared, while replies are read either as a bare
 * body with parseBody() or as a whole frame with parse(). Several tests turn on whether a class
 * reads its data when the state is a failure, since the classes differ in this. The last test
 * sends through a MessageManager and relies on the sequence counter being reset first.
 */
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/Sequencer.h"
#include "Core/Protocol/ProtocolConversationQueryNewMsg.h"
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"
#include "Core/Protocol/ProtocolCountQunMessageByDialogId.h"
#include "Core/Protocol/ProtocolCountQunMessageByLoginName.h"
#include "Core/Protocol/ProtocolDeleteMessageSession.h"
#include "Core/Protocol/ProtocolDeleteQunDocuments.h"
#include "Core/Protocol/ProtocolDeleteQunMessages.h"
#include "Core/Protocol/ProtocolModifyUserMessageBeenRead.h"
#include "Core/Protocol/ProtocolNotifyInstantMessage.h"
#include "Core/Protocol/ProtocolNotifyInstantMessages.h"
#include "Core/Protocol/ProtocolNotifyUserMessageBeenRead.h"
#include "Core/Protocol/ProtocolQueryPreQunMessageByLoginName.h"
#include "Core/Protocol/ProtocolQuerySmsSendStatus.h"
#include "Core/Protocol/ProtocolSendInstantMessage.h"
#include "tests/Core/Protocol/MessageRoundTrip.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using nlohmann::json;

// Cut to 32 bits this would become 705032827, so narrowing at any step between the field and the
// JSON shows up as a different number.
constexpr int64_t kBigId = 5'000'000'123;  // above 2^32: must stay 64-bit

class InstantMessageMessagesTest : public test::ManualClockTest {};

// Each row gives a name, a factory, the command code and the complete body. The body is compared
// as a whole, so an extra key fails as surely as a missing one, though key order is irrelevant.
// The expected action comes from the hundreds digit of the code: 5101 / 100 % 10 is 1, giving
// action 1, while 5201 gives 2 and so action 2.
TEST_F(InstantMessageMessagesTest, RequestBodies) {
    test::expectRequests({
        {"5101 a text message to a person",
         [] {
             // The message object inside the request exists from construction, so its fields can
             // be set at once. No contact is given here: the single contactInfos entry is derived
             // from dialogId, and category and sendResult go out with their default of 0. The text
             // travels as the Base64 of its UTF-8 bytes, so the two characters, six bytes long,
             // become the eight characters 5L2g5aW9.
             auto m = std::make_unique<ProtocolSendInstantMessage>();
             m->setSessionID("s-1");
             m->userMessage->messageType = 1;
             m->userMessage->dialogId = "13800000001";
             m->userMessage->msgText = "你好";
             return m;
         },
         5101,
         R"({"sessionId": "s-1", "userMessage": {"messageType": 1, "category": 0, "dialogId": "13800000001",
             "contactInfos": [{"sendResult": 0, "value": "13800000001"}], "message": "5L2g5aW9"}})"_json},
        {"5101 without a session still carries the message",
         [] {
             // Without a session the sessionId key is left out altogether, not sent empty. An
             // unset text is different: the message key stays, holding an empty string.
             auto m = std::make_unique<ProtocolSendInstantMessage>();
             m->userMessage->messageType = 2;
             m->userMessage->dialogId = "Qun-7";
             return m;
         },
         5101,
         R"({"userMessage": {"messageType": 2, "category": 0, "dialogId": "Qun-7",
             "contactInfos": [{"sendResult": 0, "value": "Qun-7"}], "message": ""}})"_json},
        {"5103",
         [] {
             auto m = std::make_unique<ProtocolModifyUserMessageBeenRead>();
             m->setSessionID("s-1");
             m->userMsgServerID = kBigId;
             m->msgFromMobile = "13900000002";
             return m;
         },
         5103, R"({"sessionId": "s-1", "userMessageId": 5000000123, "mobile": "13900000002"})"_json},
        {"5104 from the newest: no userMessageId, count and type even when 0",
         [] {
             // Only the session is set, so the dialog, message id and attachment type must all be
             // missing from the body, while the zero count and type are still written.
             auto m = std::make_unique<ProtocolConversationQueryPreMsg>();
             m->setSessionID("s-1");
             return m;
         },
         5104, R"({"sessionId": "s-1", "count": 0, "type": 0})"_json},
        {"5104 media before a message",
         [] {
             auto m = std::make_unique<ProtocolConversationQueryPreMsg>();
             m->setSessionID("s-1");
             m->converGroupDialogID = "Qun-7";
             m->userMsgID = kBigId;
             m->msgType = 1;
             m->msgCount = 20;
             m->attachmentType = "image";
             return m;
         },
         5104,
         R"({"sessionId": "s-1", "userMessageId": 5000000123, "count": 20, "type": 1, "dialogId": "Qun-7",
             "attachmentType": "image"})"_json},
        {"5105 has the keys of 5104",
         [] {
             // No session or attachment type is set, and neither key may appear. The field names
             // match those of the 5104 class, so the two requests are filled in the same way.
             auto m = std::make_unique<ProtocolConversationQueryNewMsg>();
             m->converGroupDialogID = "Qun-7";
             m->userMsgID = 12;
             m->msgCount = 20;
             m->msgType = 3;
             return m;
         },
         5105, R"({"userMessageId": 12, "count": 20, "type": 3, "dialogId": "Qun-7"})"_json},
        {"5107 always has type",
         [] {
             auto m = std::make_unique<ProtocolCountQunMessageByLoginName>();
             m->type = 2;
             m->loginName = "13900000002";
             return m;
         },
         5107, R"({"type": 2, "loginName": "13900000002"})"_json},
        {"5108",
         [] {
             auto m = std::make_unique<ProtocolQueryPreQunMessageByLoginName>();
             m->setSessionID("s-1");
             m->type = 2;
             m->dialogID = "Qun-7";
             m->loginName = "13900000002";
             m->userMessageId = kBigId;
             m->count = 15;
             return m;
         },
         5108,
         R"({"sessionId": "s-1", "userMessageId": 5000000123, "count": 15, "type": 2, "loginName": "13900000002",
             "dialogId": "Qun-7"})"_json},
        {"5109 without a dialog: every other key that has a value",
         [] {
             // The dialog, login name and similar keys are left out when unset, and their absence
             // must not stop the remaining keys from being written.
             auto m = std::make_unique<ProtocolCountQunMessageByDialogId>();
             m->setSessionID("s-1");
             m->type = 1;
             m->attachmentType = "doc";
             return m;
         },
         5109, R"({"sessionId": "s-1", "type": 1, "attachmentType": "doc"})"_json},
        {"5110",
         [] {
             // The deletion and status classes spell this setter setSessionId, unlike the
             // setSessionID of the rows above, but the JSON key is the same. The list mixes an id
             // beyond 32 bits with a small one and must keep its order.
             auto m = std::make_unique<ProtocolDeleteQunMessages>();
             m->setSessionId("s-1");
             m->userMessageIdList = std::vector<int64_t>{kBigId, 8};
             return m;
         },
         5110, R"({"sessionId": "s-1", "userMessageIdList": [5000000123, 8]})"_json},
        {"5111",
         [] {
             auto m = std::make_unique<ProtocolDeleteQunDocuments>();
             m->setSessionId("s-1");
             // An empty list that has been set is sent as an empty array; the key is not dropped
             // as an unset value would be.
             m->userMessageIdList = std::vector<int64_t>{};
             return m;
         },
         5111, R"({"sessionId": "s-1", "userMessageIdList": []})"_json},
        {"5112",
         [] {
             auto m = std::make_unique<ProtocolQuerySmsSendStatus>();
             m->setSessionId("s-1");
             m->userMessageId = kBigId;
             return m;
         },
         5112, R"({"sessionId": "s-1", "userMessageId": 5000000123})"_json},
        {"5113 without a session",
         [] {
             auto m = std::make_unique<ProtocolDeleteMessageSession>();
             m->dialogId = "13900000002";
             return m;
         },
         5113, R"({"dialogId": "13900000002"})"_json},
        {"5201 acknowledgement",
         [] {
             // This acknowledgement echoes the id and contact of the push it answers. The
             // stateCode of 0 is written without being set, as the 5202 row also shows for an
             // untouched instance.
             auto m = std::make_unique<ProtocolNotifyInstantMessage>();
             m->setSessionID("s-1");
             m->userMsgID = kBigId;
             // The test has to create the contact itself before filling it, unlike userMessage in
             // the 5101 request, which is there from construction.
             m->contactInfo = std::make_shared<HVPTModelContactInfo>();
             m->contactInfo->value = "Qun-7";
             return m;
         },
         5201,
         R"({"sessionId": "s-1", "stateCode": 0, "userMessageId": 5000000123,
             "contactInfo": {"sendResult": 0, "value": "Qun-7"}})"_json},
        {"5202 acknowledgement", [] { return std::make_unique<ProtocolNotifyInstantMessages>(); }, 5202,
         R"({"stateCode": 0})"_json},
        {"5203 acknowledgement",
         [] {
             // stateDesc is written once it has been set, whereas the 5202 row leaves it unset and
             // sends no such key.
             auto m = std::make_unique<ProtocolNotifyUserMessageBeenRead>();
             m->setStateDesc("ok");
             return m;
         },
         5203, R"({"stateCode": 0, "stateDesc": "ok"})"_json},
    });
}

// A failed send can still carry a result for each recipient, so the contact list has to be read
// even with state 1. The id inside a contact belongs to that contact: it fills msgServerID and
// leaves the top-level userMsgID at 0.
TEST_F(InstantMessageMessagesTest, SendReplyIsReadWhateverTheState) {
    ProtocolSendInstantMessage reply;
    reply.parse(test::serviceFrame(R"({"stateCode": 1, "stateDesc": "对方不在线",
        "contactInfos": [{"value": "13800000001", "sendResult": 4, "userMessageId": 5000000123}]})"_json));
    EXPECT_EQ(reply.stateCode(), 1u);
    EXPECT_EQ(reply.stateDesc(), "对方不在线");
    EXPECT_EQ(reply.serverTime, 0);
    EXPECT_EQ(reply.userMsgID, 0);
    ASSERT_EQ(reply.contactInfoArray.size(), 1u);
    EXPECT_EQ(reply.contactInfoArray[0]->sendResult, 4);
    EXPECT_EQ(reply.contactInfoArray[0]->msgServerID, kBigId);

    // A second instance reads the successful reply, so nothing from the failed one can satisfy
    // these checks. The server time is also too large for 32 bits, and the missing description
    // stays unset instead of becoming an empty text.
    ProtocolSendInstantMessage sent;
    const json good = R"({"stateCode": 0, "serverTime": 1700000000123, "userMessageId": 5000000123})"_json;
    sent.parseBody(&good);
    EXPECT_EQ(sent.serverTime, 1700000000123);
    EXPECT_EQ(sent.userMsgID, kBigId);
    EXPECT_FALSE(sent.stateDesc().has_value());
}

// The same page is expected to be read under state 0 and ignored under state 2. On failure the
// list stays unset, so callers can tell a refused query from a successful one that found no
// messages.
TEST_F(InstantMessageMessagesTest, HistoryPagesAreReadOnlyOnSuccess) {
    const json page = R"({"stateCode": 0, "userMessages": [
        {"id": 5000000123, "messageType": 2, "dialogId": "Qun-7", "message": "5L2g5aW9"},
        {"id": 11, "messageType": 2, "dialogId": "Qun-7", "message": ""}]})"_json;
    // This reply carries a message on purpose. Without it an unset list would prove nothing about
    // whether the state is respected.
    const json refused = R"({"stateCode": 2, "stateDesc": "无权限", "userMessages": [{"id": 1}]})"_json;

    ProtocolConversationQueryPreMsg older;
    older.parseBody(&page);
    ASSERT_TRUE(older.userMsgList.has_value());
    ASSERT_EQ(older.userMsgList->size(), 2u);
    // The checks cover the conversions done for each message: id fills serverID, the Base64 text
    // is decoded, and a dialog id of Qun-7 yields the group id 7. The order of the page is kept.
    EXPECT_EQ((*older.userMsgList)[0]->serverID, kBigId);
    EXPECT_EQ((*older.userMsgList)[0]->msgText, "你好");
    EXPECT_EQ((*older.userMsgList)[0]->groupID, 7);
    EXPECT_EQ((*older.userMsgList)[1]->serverID, 11);

    ProtocolConversationQueryNewMsg newer;
    newer.parseBody(&refused);
    EXPECT_EQ(newer.stateCode(), 2u);
    EXPECT_EQ(newer.stateDesc(), "无权限");
    EXPECT_FALSE(newer.userMsgList.has_value());

    ProtocolQueryPreQunMessageByLoginName byMember;
    byMember.parseBody(&page);
    ASSERT_TRUE(byMember.userMsgList.has_value());
    EXPECT_EQ(byMember.userMsgList->size(), 2u);
    // A new instance is used because the previous one already holds the two messages of the
    // successful page.
    ProtocolQueryPreQunMessageByLoginName byMemberRefused;
    byMemberRefused.parseBody(&refused);
    EXPECT_FALSE(byMemberRefused.userMsgList.has_value());
}

TEST_F(InstantMessageMessagesTest, Counts) {
    struct Case {
        // The remaining members are the values expected after reading this reply, with the count
        // held in 64 bits. In the rows below, a reply without stateCode counts as success, so its
        // 12 is kept; under state 3 the same 12 is ignored and 0 remains. The last row shows
        // numbers sent as text being accepted, "31" becoming 31.
        json reply;
        uint32_t stateCode;
        std::string stateDesc;
        int64_t count;
    };
    // 5109: "count" on success only; an absent count is 0 and an absent text "".
    const Case byDialog[] = {
        {R"({"stateCode": 0})"_json, 0, "", 0},
        {R"({"count": 12})"_json, 0, "", 12},
        {R"({"stateCode": 3, "stateDesc": "失败", "count": 12})"_json, 3, "失败", 0},
        {R"({"stateCode": "0", "count": "31"})"_json, 0, "", 31},
    };
    for (const Case& c : byDialog) {
        ProtocolCountQunMessageByDialogId reply;
        reply.parseBody(&c.reply);
        // Each check prints the reply, since the rows have no names and a bare mismatch would not
        // show which one failed.
        EXPECT_EQ(reply.stateCode(), c.stateCode) << c.reply.dump();
        EXPECT_EQ(reply.stateDesc(), c.stateDesc) << c.reply.dump();
        EXPECT_EQ(reply.count, c.count) << c.reply.dump();
    }
    // 5107 reads the count whatever the state.
    ProtocolCountQunMessageByLoginName byMember;
    const json refused = R"({"stateCode": 5, "count": 9})"_json;
    byMember.parseBody(&refused);
    EXPECT_EQ(byMember.stateCode(), 5u);
    EXPECT_EQ(byMember.count, 9u);
}

// Covers replies whose data does not depend on the state, and a request object that also serves as
// the reader of its own answer.
TEST_F(InstantMessageMessagesTest, SmsStatusAndDeletionReplies) {
    ProtocolQuerySmsSendStatus status;
    const json refused = R"({"stateCode": 9, "simpleSmsSendStatusList": [
        {"receiver": "13900000002", "status": 1}, {"receiver": "13900000003", "status": 2}]})"_json;
    // State 9 is a failure, yet both list entries are expected, in the order received. The missing
    // description reads as an empty text in this class, not as an unset value.
    status.parseBody(&refused);
    EXPECT_EQ(status.stateCode(), 9u);
    EXPECT_EQ(status.stateDesc(), "");
    ASSERT_EQ(status.smsSendStatusList.size(), 2u);
    EXPECT_EQ(status.smsSendStatusList[1]->receiver, "13900000003");
    EXPECT_EQ(status.smsSendStatusList[1]->status, 2);

    // The sent instance reads its own reply and keeps what it sent.
    ProtocolDeleteQunMessages deletion;
    deletion.userMessageIdList = std::vector<int64_t>{kBigId};
    // The reply has no id list, and parsing it must leave the one set for the request alone, so
    // that the caller can still see which messages the answer is about.
    deletion.parse(test::serviceFrame(R"({"stateCode": 0, "stateDesc": "ok"})"_json));
    EXPECT_EQ(deletion.stateDesc(), "ok");
    EXPECT_EQ(deletion.userMessageIdList, std::vector<int64_t>{kBigId});
}

// Pushes arrive without having been asked for, so their content is read without regard to a state.
// Single, batched and read-receipt pushes are each checked with an id beyond 32 bits.
TEST_F(InstantMessageMessagesTest, Pushes) {
    ProtocolNotifyInstantMessage one;
    one.parse(test::serviceFrame(R"({"mute": 1, "userMessage":
        {"id": 5000000123, "messageType": 1, "dialogId": "13800000001", "direction": 2, "message": "5L2g5aW9",
         "contactInfos": [{"value": "13800000001"}], "sendTime": 1700000000000}})"_json));
    EXPECT_EQ(one.mute, 1u);
    EXPECT_EQ(one.stateCode(), 0u);
    EXPECT_EQ(one.userMessage->serverID, kBigId);
    EXPECT_EQ(one.userMessage->msgText, "你好");
    EXPECT_EQ(one.userMessage->address, "13800000001");
    EXPECT_EQ(one.userMessage->date, 1700000000000);

    // A push without the mute key counts as not muted, and a message holding nothing but an id is
    // still read.
    ProtocolNotifyInstantMessage withoutMute;
    const json quiet = R"({"userMessage": {"id": 3}})"_json;
    withoutMute.parseBody(&quiet);
    EXPECT_EQ(withoutMute.mute, 0u);
    EXPECT_EQ(withoutMute.userMessage->serverID, 3);

    ProtocolNotifyInstantMessages batch;
    const json two = R"({"userMessages": [{"id": 1}, {"id": 5000000123}]})"_json;
    batch.parseBody(&two);
    ASSERT_EQ(batch.userMessageList.size(), 2u);
    EXPECT_EQ(batch.userMessageList[1]->serverID, kBigId);
    ProtocolNotifyInstantMessages empty;
    // A null pointer stands for a push with no body at all. It must be accepted and leave the list
    // empty.
    empty.parseBody(nullptr);
    EXPECT_TRUE(empty.userMessageList.empty());

    ProtocolNotifyUserMessageBeenRead read;
    const json readBody = R"({"stateCode": 4, "mobile": "13900000002", "userMessageId": 5000000123})"_json;
    read.parseBody(&readBody);
    EXPECT_EQ(read.msgFromMobile, "13900000002");
    EXPECT_EQ(read.userMsgServerID, kBigId);
    EXPECT_EQ(read.stateCode(), 0u);  // pushes read no state
}

TEST_F(InstantMessageMessagesTest, EveryRequestTakesItsOwnSequenceNumber) {
    // The deletion and status commands were sent without a number: all under one, so one request
    // could take another's reply. The sender numbers every request; making one, or an instance to
    // read a reply, takes no number.
    Sequencer::resetInstance();
    const std::shared_ptr<ProtocolBase> requests[] = {
        std::make_shared<ProtocolDeleteQunMessages>(), std::make_shared<ProtocolDeleteQunDocuments>(),
        std::make_shared<ProtocolQuerySmsSendStatus>(), std::make_shared<ProtocolDeleteMessageSession>()};
    // Reading a reply between creating the requests and sending them is the point of this step:
    // had it used up a number, the set expected below would no longer start at 0.
    ProtocolSendInstantMessage reply;
    reply.parse(test::serviceFrame(R"({"stateCode": 0, "userMessageId": 7})"_json));
    for (const auto& request : requests) EXPECT_EQ(request->getHeaderSeq(), 0);

    // Not connected: each request fails on a later turn of the main loop, with no one to hear it.
    const auto manager = MessageManager::create();
    std::set<uint16_t> numbers;
    for (const auto& request : requests) {
        // Packing comes before sending, and the header is then read back from the packed bytes, so
        // the check sees the number that would really go on the wire and not just a field of the
        // object.
        request->pack();
        manager->sendMessage(request, nullptr);
        ProtocolBase written;
        written.parse(request->packingData());
        numbers.insert(written.getHeaderSeq());
    }
    // A set drops duplicates, so two requests sharing a number would leave fewer than four
    // entries, and a number used up elsewhere would shift the range, for example to 1 through 4.
    EXPECT_EQ(numbers, (std::set<uint16_t>{0, 1, 2, 3}));
    // The failures are delivered on this turn of the loop. Only after it can the manager be
    // expected to hold no pending requests, and the null callback passed above has to be tolerated
    // at this point.
    loop().runPending();
    EXPECT_EQ(manager->pendingCount(), 0u);
}

}  // namespace
}  // namespace quenta
