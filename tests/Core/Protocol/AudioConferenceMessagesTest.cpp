/*
 * Pins the JSON of the audio conference messages 15101 to 15108 and of the two pushes 15201 and
 * 15202. Requests are built by lambdas in a table and compared through test::expectRequests.
 * Replies are parsed into the object type that also carries the request, and their records are
 * read even when stateCode reports a refusal, so callers have to check the state themselves. The
 * pushes are covered in both directions: the request table holds their acknowledgements, and the
 * last test parses their incoming bodies.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolAudioConControl.h"
#include "Core/Protocol/ProtocolAudioConMemberControl.h"
#include "Core/Protocol/ProtocolCreateAudioConference.h"
#include "Core/Protocol/ProtocolInviteAudioConMember.h"
#include "Core/Protocol/ProtocolNotifyAudioConEvent.h"
#include "Core/Protocol/ProtocolNotifyAudioConMemberEvent.h"
#include "Core/Protocol/ProtocolQueryAudioConById.h"
#include "Core/Protocol/ProtocolQueryAudioConList.h"
#include "Core/Protocol/ProtocolQueryAudioConRecord.h"
#include "Core/Protocol/ProtocolQueryPreAudioCons.h"
#include "tests/Core/Protocol/MessageRoundTrip.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using nlohmann::json;

// Too large for 32 bits, signed or unsigned, so a conId that is narrowed anywhere between the
// field and the JSON fails the comparison.
constexpr int64_t kConId = 6'000'000'001;

// Gives the member a name and a phone number but no id. The 15101 and 15104 cases expect exactly
// those two keys, so an id without a value must not be sent.
std::shared_ptr<HVModelAudioConferenceMember> participant(const std::string& name, const std::string& phone) {
    auto member = std::make_shared<HVModelAudioConferenceMember>();
    member->setName(name);
    member->setPhoneNumber(phone);
    return member;
}

class AudioConferenceMessagesTest : public test::ManualClockTest {};

TEST_F(AudioConferenceMessagesTest, RequestBodies) {
    test::expectRequests({
        {"15101",
         [] {
             auto m = std::make_unique<ProtocolCreateAudioConference>();
             m->setSessionId("s-1");
             // Only the four fields filled here are expected inside "audioCon". Fields without a
             // value are left out of the conference record and not written as zero or empty text.
             m->audioCon = std::make_shared<HVModelAudioConference>();
             m->audioCon->title = "周会";
             m->audioCon->qunId = 3'000'000'007;
             m->audioCon->payAccount = "Org-4000000001";
             m->audioCon->conMemberList =
                 std::vector<std::shared_ptr<HVModelAudioConferenceMember>>{participant("张三", "13900000002")};
             m->notifyAll = 2;
             return m;
         },
         15101,
         R"({"sessionId": "s-1", "notifyAll": 2, "audioCon": {"title": "周会", "qunId": 3000000007,
             "payAccount": "Org-4000000001", "conMemberList": [{"name": "张三", "phoneNumber": "13900000002"}]}})"_json},
        {"15102 at start-up: no group",
         [] {
             // No qunId is set, so the key must be absent. Sending 0 would be a different request
             // from the one pinned here.
             auto m = std::make_unique<ProtocolQueryAudioConList>();
             m->setSessionId("s-1");
             return m;
         },
         15102, R"({"sessionId": "s-1"})"_json},
        {"15102",
         [] {
             auto m = std::make_unique<ProtocolQueryAudioConList>();
             m->setSessionId("s-1");
             m->qunId = 3'000'000'007;
             return m;
         },
         15102, R"({"sessionId": "s-1", "qunId": 3000000007})"_json},
        {"15103",
         [] {
             auto m = std::make_unique<ProtocolQueryAudioConById>();
             m->setSessionId("s-1");
             m->conId = kConId;
             return m;
         },
         15103, R"({"sessionId": "s-1", "conId": 6000000001})"_json},
        {"15104 with nobody to invite",
         [] {
             // conMemberList is sent even when nobody was added, as an empty array. It is not an
             // optional key like qunId in 15102.
             auto m = std::make_unique<ProtocolInviteAudioConMember>();
             m->setSessionId("s-1");
             m->conId = kConId;
             return m;
         },
         15104, R"({"sessionId": "s-1", "conId": 6000000001, "conMemberList": []})"_json},
        {"15104",
         [] {
             auto m = std::make_unique<ProtocolInviteAudioConMember>();
             m->setSessionId("s-1");
             m->conId = kConId;
             m->conMemberList = {participant("李四", "13900000003")};
             return m;
         },
         15104,
         R"({"sessionId": "s-1", "conId": 6000000001,
             "conMemberList": [{"name": "李四", "phoneNumber": "13900000003"}]})"_json},
        {"15105",
         [] {
             auto m = std::make_unique<ProtocolAudioConControl>();
             m->setSessionId("s-1");
             m->conId = kConId;
             // The expected body spells out "end" instead of using the constant, so a change to
             // the constant's text is caught here.
             m->opcode = ProtocolAudioConControl::kOpcodeEnd;
             return m;
         },
         15105, R"({"sessionId": "s-1", "conId": 6000000001, "opcode": "end"})"_json},
        {"15106",
         [] {
             auto m = std::make_unique<ProtocolAudioConMemberControl>();
             m->setSessionId("s-1");
             m->conId = kConId;
             m->memberId = 6'000'000'002;
             // As with 15105, the literal "handsDown" in the body fixes the text behind the
             // constant. memberId travels next to conId because the operation addresses one member
             // of the conference.
             m->opcode = ProtocolAudioConMemberControl::kHandsDown;
             return m;
         },
         15106, R"({"sessionId": "s-1", "conId": 6000000001, "memberId": 6000000002, "opcode": "handsDown"})"_json},
        {"15107 first page",
         [] {
             auto m = std::make_unique<ProtocolQueryPreAudioCons>();
             m->setSessionId("s-1");
             // Without a conId the key is omitted, which is how the first page is asked for. The
             // next case adds kConId and otherwise sends the same body.
             m->count = 24;
             return m;
         },
         15107, R"({"sessionId": "s-1", "count": 24})"_json},
        {"15107",
         [] {
             auto m = std::make_unique<ProtocolQueryPreAudioCons>();
             m->setSessionId("s-1");
             m->conId = kConId;
             m->count = 24;
             return m;
         },
         15107, R"({"sessionId": "s-1", "conId": 6000000001, "count": 24})"_json},
        {"15108",
         [] {
             auto m = std::make_unique<ProtocolQueryAudioConRecord>();
             m->setSessionId("s-1");
             m->conId = kConId;
             return m;
         },
         15108, R"({"sessionId": "s-1", "conId": 6000000001})"_json},
        {"15201 acknowledgement",
         [] {
             // Neither a state nor a description is set, yet the acknowledgement carries
             // "stateCode": 0 and an empty stateDesc. The 15202 case also leaves the session out,
             // and then the sessionId key disappears while the other two remain.
             auto m = std::make_unique<ProtocolNotifyAudioConEvent>();
             m->setSessionId("s-1");
             return m;
         },
         15201, R"({"sessionId": "s-1", "stateCode": 0, "stateDesc": ""})"_json},
        {"15202 acknowledgement", [] { return std::make_unique<ProtocolNotifyAudioConMemberEvent>(); }, 15202,
         R"({"stateCode": 0, "stateDesc": ""})"_json},
    });
}

// Parsing is not gated by stateCode in these messages: the cases use states 0, 3 and 12, a body
// without a state and even no body. What the reply covers is overwritten, and request fields it
// does not cover stay as they were sent.
TEST_F(AudioConferenceMessagesTest, RepliesAreReadIntoTheSentInstanceWhateverTheState) {
    ProtocolCreateAudioConference create;
    create.audioCon = std::make_shared<HVModelAudioConference>();
    create.audioCon->title = "周会";
    create.notifyAll = 2;
    create.parse(test::serviceFrame(R"({"stateCode": 0, "audioCon": {"id": 6000000001, "title": "周会",
        "conMemberList": [{"id": 1, "name": "张三"}]}, "qun": {"id": 3000000007}})"_json));
    // The conference sent had a title but no id. After parsing, audioCon holds the reply's record,
    // whose "id" key is read into conId.
    EXPECT_EQ(create.audioCon->conId, kConId);
    ASSERT_TRUE(create.audioCon->conMemberList.has_value());
    EXPECT_EQ(create.audioCon->conMemberList->size(), 1u);
    ASSERT_TRUE(create.qun);
    EXPECT_EQ(create.qun->msgGroupID, 3'000'000'007);
    EXPECT_EQ(create.notifyAll, 2);  // what was sent stays

    ProtocolCreateAudioConference refused;
    refused.audioCon = std::make_shared<HVModelAudioConference>();
    refused.audioCon->title = "周会";
    // This refusal has no audioCon key, and the title that was sent is lost all the same. A caller
    // that wants to show or resend the conference after a refusal must save it before parsing.
    const json refusal = R"({"stateCode": 12, "stateDesc": "余额不足"})"_json;
    refused.parseBody(&refusal);
    EXPECT_EQ(refused.stateCode(), 12u);
    EXPECT_EQ(refused.stateDesc(), "余额不足");
    ASSERT_TRUE(refused.audioCon);
    EXPECT_FALSE(refused.audioCon->title.has_value());  // replaced by the reply's (empty) record
    EXPECT_FALSE(refused.qun);

    ProtocolQueryAudioConList notAList;
    notAList.qunId = 3'000'000'007;
    // An object stands where an array is expected. The result is an empty list and not a parse
    // error, and the qunId that was sent is untouched.
    const json object = R"({"stateCode": 0, "audioConList": {}})"_json;
    notAList.parseBody(&object);
    EXPECT_TRUE(notAList.audioConList.empty());
    EXPECT_EQ(notAList.qunId, 3'000'000'007);

    ProtocolQueryPreAudioCons page;
    const json two = R"({"stateCode": 0, "audioConList": [{"id": 6000000001}, {"id": 5}]})"_json;
    page.parseBody(&two);
    // The records keep the reply's order, and ids of either size are accepted: 6000000001 first,
    // then 5.
    ASSERT_EQ(page.audioConList.size(), 2u);
    EXPECT_EQ(page.audioConList[0]->conId, kConId);
    EXPECT_EQ(page.audioConList[1]->conId, 5);

    ProtocolInviteAudioConMember invite;
    invite.conId = kConId;
    invite.conMemberList = {participant("李四", "13900000003")};
    // State 3 is no success, but the list is still taken from the reply. The invited participant
    // without an id is replaced by a member with id 7, while conId keeps its sent value.
    const json invited = R"({"stateCode": 3, "conMemberList": [{"id": 7, "phoneNumber": "13900000003"}]})"_json;
    invite.parseBody(&invited);
    ASSERT_EQ(invite.conMemberList.size(), 1u);
    EXPECT_EQ(invite.conMemberList[0]->memberId(), 7);
    EXPECT_EQ(invite.conId, kConId);

    ProtocolQueryAudioConRecord records;
    // There is no stateCode in this body, and the records must be read regardless.
    const json recordReply = R"({"audioConRecordList": [{"id": 4, "conId": 6000000001, "duration": 60}]})"_json;
    records.parseBody(&recordReply);
    ASSERT_EQ(records.audioConRecordList.size(), 1u);
    EXPECT_EQ(records.audioConRecordList[0]->conId, kConId);

    ProtocolQueryAudioConById byId;
    // A null body pointer is allowed here and leaves audioCon pointing to an empty record. Testing
    // the pointer therefore does not tell whether a conference arrived; conId having a value does.
    byId.parseBody(nullptr);
    ASSERT_TRUE(byId.audioCon);
    EXPECT_FALSE(byId.audioCon->conId.has_value());
}

// The push bodies have no status keys, and their values land directly in the message's fields.
// Comparing event with the class constants also fixes the constants' text, for example
// "ConferenceRunning".
TEST_F(AudioConferenceMessagesTest, Pushes) {
    ProtocolNotifyAudioConEvent event;
    event.parse(test::serviceFrame(R"({"conId": 6000000001, "event": "ConferenceRunning"})"_json));
    EXPECT_EQ(event.conId, kConId);
    EXPECT_EQ(event.event, ProtocolNotifyAudioConEvent::kConferenceRunning);

    ProtocolNotifyAudioConEvent withoutEvent;
    const json bare = R"({"conId": 7})"_json;
    withoutEvent.parseBody(&bare);
    EXPECT_EQ(withoutEvent.conId, 7);
    // A push without an event still delivers its conId of 7. The event then has no value, so a
    // handler has to check it before comparing.
    EXPECT_FALSE(withoutEvent.event.has_value());

    ProtocolNotifyAudioConMemberEvent member;
    member.parse(test::serviceFrame(R"({"conId": 6000000001, "memberId": 6000000002, "name": "张三",
        "phoneNumber": "13900000002", "event": "MemberHandsUp"})"_json));
    EXPECT_EQ(member.conId, kConId);
    // conId and memberId are both beyond 32 bits and differ by one, so swapping the two fields or
    // narrowing either of them shows up.
    EXPECT_EQ(member.memberId, 6'000'000'002);
    EXPECT_EQ(member.name, "张三");
    EXPECT_EQ(member.phoneNumber, "13900000002");
    EXPECT_EQ(member.event, ProtocolNotifyAudioConMemberEvent::kMemberHandsUp);
}

}  // namespace
}  // namespace quenta
