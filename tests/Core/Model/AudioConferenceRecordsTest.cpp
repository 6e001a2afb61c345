/*
 * Checks audio conferences, their participants and their call records: reading from JSON, writing
 * back, equality, and the count of people online. A conference holds its participants through
 * shared pointers and packs them with itself. When its list was never set, the count asks the
 * in-memory lookups supplied by the base fixture, which also record how many questions they were
 * asked. Participants can also be built from an organization member, directly or through the
 * universal contact wrapper.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "tests/Core/Model/InMemoryModelLookups.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

class AudioConferenceRecordsTest : public test::ModelLookupsTest {
protected:
    // Builds a participant with just the two fields that equality and the online count depend on.
    static std::shared_ptr<HVModelAudioConferenceMember> participant(int64_t memberId, int64_t status) {
        auto result = std::make_shared<HVModelAudioConferenceMember>();
        result->setMemberId(memberId);
        result->setStatus(status);
        return result;
    }
};

// The first participant carries a full set of fields and the second just two, so the round trip
// also shows that unset fields are not written as nulls or zeros.
const char* const kFullConference = R"({"id": 9007199254740993, "conNo": "8001", "title": "周会", "status": 1,
    "type": 0, "qunId": 9007199254740995, "payAccount": "Org-7", "createTime": 1, "duration": 60, "elapse": 30,
    "memberCount": 2, "moderatorCount": 1, "startTime": 2, "volume": 5, "locked": 0, "recording": 1,
    "waitingMusic": 1, "autoInvite": 1, "creatorLoginName": "13800000000", "memberPassword": "1234",
    "moderatorPassword": "5678", "accessNumber": "4000", "memberDTMF": "#1", "moderatorDTMF": "#2",
    "conMemberList": [{"id": 9007199254740997, "conId": 9007199254740993, "confNo": "8001", "name": "张三",
        "phoneNumber": "13800000000", "onlineDuration": 10, "muteStatus": 1, "speakDuration": 3, "moderator": 1,
        "invite": 1, "hangs": 0, "sound": 1, "waitingMusic": 0, "status": 3, "createTime": 4},
        {"id": 2, "status": 2}]})";

TEST_F(AudioConferenceRecordsTest, AConferenceAndItsParticipantsRoundTrip) {
    HVModelAudioConference conference;
    conference.parseJsonData(Json::parse(kFullConference));
    EXPECT_EQ(conference.conId, 9007199254740993LL);
    EXPECT_EQ(conference.qunId, 9007199254740995LL);
    EXPECT_EQ(conference.title, "周会");
    EXPECT_EQ(conference.moderatorDTMF, "#2");
    ASSERT_EQ(conference.conMemberList->size(), 2u);
    const auto& first = *conference.conMemberList->front();
    EXPECT_EQ(first.memberId(), 9007199254740997LL);
    // A participant's value is what JSON calls "phoneNumber".
    EXPECT_EQ(first.value(), "13800000000");
    EXPECT_EQ(first.name(), "张三");
    EXPECT_EQ(first.speakDuration(), 3);
    EXPECT_EQ(first.createTime(), 4);
    EXPECT_EQ(conference.packJsonData(), Json::parse(kFullConference));

    const HVModelAudioConference copy = conference;
    // Compares pointers, not contents: copying a conference copies its list but shares the
    // participants, so a change made through one is seen through the other.
    EXPECT_EQ(copy.conMemberList->front(), conference.conMemberList->front());  // same participants
}

TEST_F(AudioConferenceRecordsTest, MissingAndWrongTypedKeysReadAsAbsent) {
    // A new conference has no initial values to write, just the empty list.
    EXPECT_EQ(HVModelAudioConference().packJsonData(), Json::parse(R"({"conMemberList": []})"));

    HVModelAudioConference conference;
    // Covers a string for a number, a number for a string, a null, and an object where a list is
    // expected. None is converted, and the volume after them is still read.
    conference.parseJsonData(Json::parse(R"({"id": "1", "title": 5, "status": null,
        "conMemberList": {"id": 1}, "volume": 3})"));
    EXPECT_EQ(conference.conId, std::nullopt);
    EXPECT_EQ(conference.title, std::nullopt);
    EXPECT_EQ(conference.status, std::nullopt);
    EXPECT_EQ(conference.conMemberList->size(), 0u);
    EXPECT_EQ(conference.packJsonData(), Json::parse(R"({"volume": 3, "conMemberList": []})"));

    HVModelAudioConferenceMember member;
    member.setName("kept");
    // The outer value is an array, not an object, so nothing is read and the name stays.
    member.parseJsonData(Json::parse(R"([{"name": "x"}])"));
    EXPECT_EQ(member.name(), "kept");
    // Numbers are read leniently, 1.5 becoming 1 and true becoming 1, but a number is not taken as
    // a phone number. The name is gone as well, since this object lacks it.
    member.parseJsonData(Json::parse(R"({"id": 1.5, "moderator": true, "phoneNumber": 139})"));
    EXPECT_EQ(member.packJsonData(), Json::parse(R"({"id": 1, "moderator": 1})"));
}

TEST_F(AudioConferenceRecordsTest, EqualityIsByIdentifier) {
    HVModelAudioConference a, b, anonymous;
    a.conId = b.conId = 9007199254740993;
    a.title = "一";
    b.title = "二";
    EXPECT_TRUE(a.isEqual(b));
    // As doubles the two identifiers would be equal, so this also shows that they are compared as
    // whole numbers.
    b.conId = 9007199254740992;
    EXPECT_FALSE(a.isEqual(b));
    EXPECT_FALSE(a.isEqual(anonymous));
    // Without an identifier a conference equals nothing, not even itself.
    EXPECT_FALSE(anonymous.isEqual(anonymous));

    EXPECT_TRUE(participant(4, 1)->isEqual(*participant(4, 3)));
    EXPECT_FALSE(participant(4, 1)->isEqual(*participant(5, 1)));
    EXPECT_FALSE(HVModelAudioConferenceMember().isEqual(HVModelAudioConferenceMember()));
}

TEST_F(AudioConferenceRecordsTest, OnlineCountUsesTheListOrElseTheStoredParticipants) {
    // Three stored participants have status 3, against two in the list below, so the result tells
    // which source was used.
    lookups->conferenceMembers[12] = {participant(1, 3), participant(2, 3), participant(3, 3)};

    HVModelAudioConference listed;
    listed.conId = 12;
    listed.conMemberList = {{participant(1, 3), participant(2, 3), participant(3, 2)}};
    // Participants with status 3 count as online and the one with status 2 does not.
    EXPECT_EQ(listed.numOfOnlineMember(), 2);

    HVModelAudioConference parsedWithoutList;
    parsedWithoutList.parseJsonData(Json::parse(R"({"id": 12})"));
    EXPECT_EQ(parsedWithoutList.numOfOnlineMember(), 0);  // the parsed list is empty, not unset
    EXPECT_EQ(lookups->questions, 0);

    HVModelAudioConference unlisted;
    unlisted.conId = 12;
    // Here nothing was parsed or assigned, so the list is unset and the stored participants of
    // conference 12 are counted, at the cost of one question.
    EXPECT_EQ(unlisted.numOfOnlineMember(), 3);
    EXPECT_EQ(lookups->questions, 1);
}

TEST_F(AudioConferenceRecordsTest, AParticipantTakesNameAndNumberOfAnotherContactRecord) {
    auto member = std::make_shared<HVModelOrganizationMember>();
    member->setName("李四");
    member->setMobile("13911112222");
    // Status and creation time are set to show that they do not carry over to the participant.
    member->setStatus(1);
    member->setCreateTime(5);
    const HVModelAudioConferenceMember converted(*member);
    EXPECT_EQ(converted.name(), "李四");
    EXPECT_EQ(converted.value(), "13911112222");
    EXPECT_EQ(converted.packJsonData(), Json::parse(R"({"name": "李四", "phoneNumber": "13911112222"})"));

    // The wrapper must give the same participant as the direct conversion.
    const auto fromWrapper = HVModelUniversalContacter::initWithOrganizationMember(member)
                                 ->confMember();
    ASSERT_NE(fromWrapper, nullptr);
    EXPECT_EQ(fromWrapper->packJsonData(), converted.packJsonData());
}

TEST_F(AudioConferenceRecordsTest, ARecordIdIsTheServicesOwnNeverOneJoinedFromConferenceAndParticipant) {
    struct Case {
        const char* body;
        Number recId;
    };
    // Joining the digits made conference 12 with participant 345 and conference 123 with 45 one id.
    for (const auto& [body, recId] : {
             Case{R"({"conId": 12, "memberId": 345})", std::nullopt},
             Case{R"({"conId": 123, "memberId": 45})", std::nullopt},
             Case{R"({"id": 0, "conId": 12, "memberId": 345})", 0},
             Case{R"({"id": 77, "conId": 12, "memberId": 345})", 77},
             Case{R"({"id": 9007199254740993, "conId": 12})", 9007199254740993LL},
         }) {
        HVModelAudioConferenceRecord record;
        record.parseJsonData(Json::parse(body));
        // An id of 0 is kept as given and not treated as missing; a record without one stays
        // without, whatever its conference and participant.
        EXPECT_EQ(record.recId, recId) << body;
    }

    HVModelAudioConferenceRecord record;
    record.parseJsonData(Json::parse(R"({"id": 5, "conId": 1, "conNo": "8001", "memberId": 2,
        "phoneNumber": "13800000000", "startTime": 3, "endTime": 4, "duration": 60, "name": "n",
        "durationMinute": 1, "amount": 20})"));
    // Unlike an activity, a call record writes its own id back.
    EXPECT_EQ(record.packJsonData(), Json::parse(R"({"id": 5, "conId": 1, "conNo": "8001", "memberId": 2,
        "phoneNumber": "13800000000", "startTime": 3, "endTime": 4, "duration": 60, "name": "n",
        "durationMinute": 1, "amount": 20})"));
}

}  // namespace
}  // namespace quenta
