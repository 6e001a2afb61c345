/*
 * Pins the JSON of the contact card requests between 2101 and 2109, the replies to two of them,
 * and several pushes about contacts. For requests, a lambda fills a message and returns the result
 * of test::sent, which is compared with an expected message number and body. For incoming data,
 * read feeds JSON text to a message and the test then inspects its getters. Some objects are read
 * twice in a row, because a second read has to replace what the first one left behind. The last
 * test covers the acknowledgement a push sends back.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolExchangeByLocation.h"
#include "Core/Protocol/ProtocolExchangeCardInvite.h"
#include "Core/Protocol/ProtocolExchangeCardReply.h"
#include "Core/Protocol/ProtocolMaintainContactMobiles.h"
#include "Core/Protocol/ProtocolMarkContactsBeenRead.h"
#include "Core/Protocol/ProtocolNotifyContactUpdateMarks.h"
#include "Core/Protocol/ProtocolNotifyExchangeByLocationResult.h"
#include "Core/Protocol/ProtocolNotifyOnlineStatus.h"
#include "Core/Protocol/ProtocolNotifyRegisterStatus.h"
#include "Core/Protocol/ProtocolNotifySetContactSynchFlag.h"
#include "Core/Protocol/ProtocolQueryCard.h"
#include "Core/Protocol/ProtocolSendContactCard.h"
#include "Core/Protocol/ProtocolSendSelfCard.h"
#include "tests/Core/Protocol/SessionMessageFrames.h"

namespace quenta {
namespace {

using nlohmann::json;

class ContactCardMessagesTest : public test::DeviceFixture {};

TEST_F(ContactCardMessagesTest, RequestBodies) {
    // The lambda packs its message and hands back the frame, so the message can be a plain local
    // that ends with the lambda.
    const test::SentRequestCase cases[] = {
        {"card invitation without a contact id, always by mobile",
         [] {
             ProtocolExchangeCardInvite invite;
             invite.setSessionID("S-1");
             invite.setCardID(5000000001);
             invite.setUserID(7000000002);
             invite.setMessage("交换名片");
             // The 0 is deliberate: the body must say 1 anyway, so the setter cannot switch this
             // key off. No contact id is set either, and contactId is expected to be absent.
             invite.setInvitedByMobile(0);
             return test::sent(invite);
         },
         2101,
         {{"sessionId", "S-1"},
          {"cardId", 5000000001},
          {"userId", 7000000002},
          {"message", "交换名片"},
          {"invitedByMobile", 1}}},
        {"card invitation with a contact id and a destination",
         [] {
             // setMessage and setInvitedByMobile are not called. The message key is then missing,
             // while invitedByMobile still goes out as 1.
             ProtocolExchangeCardInvite invite;
             invite.setSessionID("S-1");
             invite.setCardID(1);
             invite.setUserID(2);
             invite.setContactID(3);
             invite.setDest("13800000001");
             return test::sent(invite);
         },
         2101,
         {{"sessionId", "S-1"},
          {"cardId", 1},
          {"userId", 2},
          {"contactId", 3},
          {"dest", "13800000001"},
          {"invitedByMobile", 1}}},
        {"card reply with the service's spelling",
         [] {
             ProtocolExchangeCardReply reply;
             reply.setSessionID("S-1");
             reply.setCardID(1);
             reply.setContactID(2);
             // The value is 2 to the power of 33, whose low 32 bits are all zero, so a narrowed id
             // would be sent as 0. The JSON key is "exchageInviteId", and correcting its spelling
             // would break this request.
             reply.setExchangeInvitedID(8589934592);
             reply.setReplyCode(1);
             return test::sent(reply);
         },
         2102,
         {{"sessionId", "S-1"}, {"cardId", 1}, {"contactId", 2}, {"exchageInviteId", 8589934592}, {"replyCode", 1}}},
        {"send own card",
         [] {
             ProtocolSendSelfCard send;
             send.setSessionID("S-1");
             send.setCardID(11);
             send.setDest("13800000001");
             send.setMessage("hi");
             return test::sent(send);
         },
         2103,
         {{"sessionId", "S-1"}, {"cardId", 11}, {"dest", "13800000001"}, {"message", "hi"}}},
        {"send a contact's card",
         [] {
             ProtocolSendContactCard send;
             send.setSessionID("S-1");
             send.setContactID(12);
             return test::sent(send);
         },
         2104,
         {{"sessionId", "S-1"}, {"contactId", 12}}},
        {"mark contacts read",
         [] {
             ProtocolMarkContactsBeenRead mark;
             mark.setSessionID("S-1");
             // 4294967296 is 2 to the power of 32 and would turn into 0 in a 32-bit integer. The
             // order of the ids is kept in the array.
             mark.setContactIDs(std::vector<int64_t>{4294967296, 7});
             return test::sent(mark);
         },
         2106,
         {{"sessionId", "S-1"}, {"contactIds", {4294967296, 7}}}},
        {"exchange nearby without a location still names the user",
         [] {
             // No location is set, so the body has no keys for it, but the card id, range and name
             // do not depend on one and are still sent.
             ProtocolExchangeByLocation nearby;
             nearby.setSessionID("S-1");
             nearby.setSelfCardID(13);
             nearby.setRange(500);
             nearby.setName("王");
             return test::sent(nearby);
         },
         2107,
         {{"sessionId", "S-1"}, {"selfCardId", 13}, {"range", 500}, {"name", "王"}}},
        {"maintain mobiles as the contact synchronisation sends it",
         [] {
             // One list is set and one list is expected. Other lists of the message must stay out
             // of the body when they have no value, not appear as empty arrays.
             ProtocolMaintainContactMobiles maintain;
             maintain.setSessionID("S-1");
             maintain.setAddMobiles(std::vector<std::string>{"13800000001"});
             return test::sent(maintain);
         },
         2108,
         {{"sessionId", "S-1"}, {"addMobiles", {"13800000001"}}}},
        {"query a card without a mobile sends the empty text",
         [] {
             // The two 2109 cases show opposite rules for unset fields. A missing mobile is sent
             // as an empty text, while a missing session, in the next case, drops its key.
             ProtocolQueryCard query;
             query.setSessionId("S-1");
             return test::sent(query);
         },
         2109,
         {{"sessionId", "S-1"}, {"mobile", ""}}},
        {"query a card without a session",
         [] {
             ProtocolQueryCard query;
             query.setMobile("13800000009");
             return test::sent(query);
         },
         2109,
         {{"mobile", "13800000009"}}},
    };
    test::expectRequests(cases);
}

// Entries of registeredMobiles that are not text are skipped, so the object {"x": 1} leaves a list
// of one number. The second read reports state 12 and must also empty the list filled by the
// first.
TEST_F(ContactCardMessagesTest, MaintainMobilesReply) {
    ProtocolMaintainContactMobiles maintain;
    read(maintain, R"({"stateCode": 0, "registeredMobiles": ["13800000001", {"x": 1}]})");
    EXPECT_EQ(maintain.registeredMobileArray(), (std::vector<std::string>{"13800000001"}));
    read(maintain, R"({"stateCode": 12, "stateDesc": "太频繁"})");
    EXPECT_EQ(maintain.stateCode(), 12u);
    EXPECT_EQ(maintain.stateDesc(), "太频繁");
    EXPECT_TRUE(maintain.registeredMobileArray().empty());
}

TEST_F(ContactCardMessagesTest, QueryCardReply) {
    ProtocolQueryCard found;
    read(found, R"({"stateCode": 0, "card": {"id": 9000000001, "name": "李雷",
                    "contactWays": [{"type": 1, "value": "13800000009", "registered": 1}]}})");
    // The reply has no stateDesc, and the getter gives an empty text for it.
    EXPECT_EQ(found.stateDesc(), "");
    ASSERT_TRUE(found.card());
    EXPECT_EQ(found.card()->alias(), "李雷");
    ASSERT_EQ(found.card()->contactWayList().size(), 1u);
    EXPECT_EQ(found.card()->contactWayList()[0]->value(), "13800000009");

    struct Case {
        const char* body;
        uint32_t stateCode;
    };
    // Three ways to end up without a card: a null, an array where an object is expected, and a
    // well-formed card under state 404. The second body has no stateCode and counts as 0, so a
    // state of 0 does not promise a card and callers have to test the pointer as well.
    for (const Case& c : {Case{R"({"stateCode": 0, "card": null})", 0}, Case{R"({"card": [1, 2]})", 0},
                          Case{R"({"stateCode": 404, "stateDesc": "无此用户", "card": {"name": "x"}})", 404}}) {
        SCOPED_TRACE(c.body);
        ProtocolQueryCard query;
        read(query, c.body);
        EXPECT_EQ(query.stateCode(), c.stateCode);
        EXPECT_FALSE(query.card());
    }
}

TEST_F(ContactCardMessagesTest, PushesToRecords) {
    ProtocolNotifyOnlineStatus online;
    read(online, R"({"onlineStatus": [{"contactId": 8589934593, "onlineStatus": 1, "loginName": "13800000001"},
                                      7, {"contactId": "12"}]})");
    // Three entries come in and two records come out, because the bare 7 is not an object and is
    // skipped. Positions in the result can thus differ from those in the push: record 1 is the
    // third entry.
    ASSERT_EQ(online.contactOnlineStatusArray().size(), 2u);
    // 8589934593 is 2 to the power of 33 plus 1, so an id cut to 32 bits would read as 1 and fail
    // here.
    EXPECT_EQ(online.contactOnlineStatusArray()[0]->contactID, 8589934593);
    EXPECT_EQ(online.contactOnlineStatusArray()[0]->onlineStatus, 1);
    EXPECT_EQ(online.contactOnlineStatusArray()[0]->loginName, "13800000001");
    // The push gives this id as the text "12", and it is converted to the number 12. The entry
    // also has no loginName, which is kept as no value and not as an empty text.
    EXPECT_EQ(online.contactOnlineStatusArray()[1]->contactID, 12);
    EXPECT_EQ(online.contactOnlineStatusArray()[1]->loginName, std::nullopt);

    ProtocolNotifyContactUpdateMarks marks;
    read(marks, R"({"contactUpdateMarks": [{"contactId": 3, "updateMark": 2}]})");
    ASSERT_EQ(marks.contactUpdateMarksArray().size(), 1u);
    EXPECT_EQ(marks.contactUpdateMarksArray()[0]->contactID, 3);
    EXPECT_EQ(marks.contactUpdateMarksArray()[0]->updateMark, 2);
    // An object in place of the array counts as an empty list. Since the same message is read
    // again, this also shows that the earlier record is dropped.
    read(marks, R"({"contactUpdateMarks": {"contactId": 3}})");
    EXPECT_TRUE(marks.contactUpdateMarksArray().empty());

    ProtocolNotifyExchangeByLocationResult nearby;
    read(nearby, R"({"result": 2})");
    EXPECT_EQ(nearby.result(), 2u);

    ProtocolNotifyRegisterStatus status;
    read(status, R"({"deregisteredMobiles": ["13800000002"]})");
    // Only the deregistered numbers are in the push. The absent list reads as empty and does not
    // keep the other from being read.
    EXPECT_TRUE(status.registeredMobiles().empty());
    EXPECT_EQ(status.deregisteredMobiles(), (std::vector<std::string>{"13800000002"}));

    ProtocolNotifySetContactSynchFlag flag;
    read(flag, R"({"contactSynchFlag": 0})");
    EXPECT_EQ(flag.contactSynchFlag(), 0u);
    // Reading into the same object must move the flag from 0 to 1, so an earlier push does not
    // stick.
    read(flag, R"({"contactSynchFlag": 1, "stateCode": 9})");
    EXPECT_EQ(flag.contactSynchFlag(), 1u);
    EXPECT_EQ(flag.stateCode(), 0u);  // a push carries no status to read
}

// The packed acknowledgement carries the push's own number, 2204, and a msgAction of 2, which the
// message already has in its header before anything is set. stateCode goes out as 0 without a
// setter call.
TEST_F(ContactCardMessagesTest, PushAcknowledgement) {
    ProtocolNotifyRegisterStatus status;
    EXPECT_EQ(status.packageHeader().msgAction, 2);
    status.setSessionID("S-1");
    status.setStateDesc("ok");
    const test::ReadFrame frame = test::sent(status);
    EXPECT_EQ(frame.header.ptclModelType, 2204u);
    EXPECT_EQ(frame.header.msgAction, 2);
    EXPECT_EQ(frame.body, (json{{"sessionId", "S-1"}, {"stateCode", 0}, {"stateDesc", "ok"}}));

    // With nothing set, sessionId and stateDesc are both left out and stateCode alone remains.
    ProtocolNotifyOnlineStatus bare;
    EXPECT_EQ(test::sent(bare).body, (json{{"stateCode", 0}}));
}

}  // namespace
}  // namespace quenta
