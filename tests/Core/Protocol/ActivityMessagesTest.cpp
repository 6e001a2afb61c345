/*
 * Pins the JSON that the activity messages 10101 to 10106 and the survey messages 10107 to 10112
 * send, and what they keep from a reply. The request test passes a table to test::expectRequests,
 * where a case is a label, a lambda that builds the message, the expected message number and the
 * expected body. The remaining tests call the messages directly and look at their fields
 * afterwards. A reply enters a message either through parseBody, which takes a pointer to the JSON
 * body, or through parse, which takes a frame made by test::serviceFrame. Request and reply fields
 * share one object, so several checks are about which sent values a reply may overwrite.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolCreateActivity.h"
#include "Core/Protocol/ProtocolCreateSurvey.h"
#include "Core/Protocol/ProtocolEndActivity.h"
#include "Core/Protocol/ProtocolExportSurvey.h"
#include "Core/Protocol/ProtocolJoinActivity.h"
#include "Core/Protocol/ProtocolJoinSurvey.h"
#include "Core/Protocol/ProtocolModifySurveyResultType.h"
#include "Core/Protocol/ProtocolQueryActivity.h"
#include "Core/Protocol/ProtocolQueryNewActivity.h"
#include "Core/Protocol/ProtocolQuerySurvey.h"
#include "Core/Protocol/ProtocolQueryUnJoinedActivityIds.h"
#include "Core/Protocol/ProtocolRemindActivity.h"
#include "tests/Core/Protocol/MessageRoundTrip.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using nlohmann::json;

// Larger than the signed 32-bit maximum of 2147483647 but smaller than 4294967296, so it exposes
// an id narrowed to int32_t but not one held as uint32_t. The ids of 5'000'000'001 in the cases
// below exceed both ranges.
constexpr int64_t kActivityGroupId = 3'000'000'007;

// Sets the option id and nothing else. The 10108 case expects such a record to be sent as
// {"optionId": 1}, so fields of the record without a value must not show up in the request.
std::shared_ptr<HVModelActivityRecord> answer(int64_t optionId) {
    auto record = std::make_shared<HVModelActivityRecord>();
    record->optionID = optionId;
    return record;
}

class ActivityMessagesTest : public test::ManualClockTest {};

TEST_F(ActivityMessagesTest, RequestBodies) {
    test::expectRequests({
        {"10101 the activity's keys at the top level, no key \"activity\"",
         [] {
             // The activity is flattened, so its title and qunId stand beside sessionId and
             // notifyAll. Keys this case never sets are still expected with empty or zero values,
             // such as "content": "" and "options": []. A new key in the activity's JSON therefore
             // changes this body too. The literal 2 under "category" also fixes the number behind
             // kSignUp.
             auto m = std::make_unique<ProtocolCreateActivity>();
             m->setSessionID("s-1");
             m->activity = std::make_shared<HVModelActivity>();
             m->activity->title = "聚餐";
             m->activity->category = HVModelActivity::kSignUp;
             m->activity->qunId = kActivityGroupId;
             m->notifyAll = 2;
             return m;
         },
         10101,
         R"({"sessionId": "s-1", "title": "聚餐", "content": "", "creatorLoginName": "", "category": 2,
             "qunId": 3000000007, "overt": 0, "resultType": 0, "options": [], "voteLimit": 0, "status": 0,
             "createTime": 0, "startTime": 0, "endTime": 0, "notifyAll": 2})"_json},
        {"10102 without an activity still sends the options",
         [] {
             // activityId stays unset, and its key is then absent instead of being sent as 0. The
             // next case sets it to 77 and expects the key.
             auto m = std::make_unique<ProtocolJoinActivity>();
             m->setSessionID("s-1");
             m->optionIds = std::vector<int64_t>{5'000'000'001, 2};
             return m;
         },
         10102, R"({"sessionId": "s-1", "optionIds": [5000000001, 2]})"_json},
        {"10102",
         [] {
             auto m = std::make_unique<ProtocolJoinActivity>();
             m->setSessionID("s-1");
             m->activityId = 77;
             m->optionIds = std::vector<int64_t>{1};
             return m;
         },
         10102, R"({"sessionId": "s-1", "activityId": 77, "optionIds": [1]})"_json},
        {"10103",
         [] {
             auto m = std::make_unique<ProtocolEndActivity>();
             m->setSessionID("s-1");
             m->activityId = 77;
             return m;
         },
         10103, R"({"sessionId": "s-1", "activityId": 77})"_json},
        {"10104",
         [] {
             auto m = std::make_unique<ProtocolQueryActivity>();
             m->setSessionID("s-1");
             m->activityId = 5'000'000'001;
             return m;
         },
         10104, R"({"sessionId": "s-1", "activityId": 5000000001})"_json},
        {"10105 fresh: lastSynchTime 0, count never sent",
         [] {
             auto m = std::make_unique<ProtocolQueryNewActivity>();
             m->setSessionID("s-1");
             // A value of 30 is given on purpose: the expected body has no count key, which shows
             // that the field stays local to the client even when it is filled. lastSynchTime is
             // untouched and still goes out as 0.
             m->count = 30;
             return m;
         },
         10105, R"({"sessionId": "s-1", "lastSynchTime": 0})"_json},
        {"10105 with group and category",
         [] {
             auto m = std::make_unique<ProtocolQueryNewActivity>();
             m->setSessionID("s-1");
             m->lastSynchTime = 1'700'000'000'000;
             // qunId and category are sent once they have a value, while the case before this one
             // expects neither key. lastSynchTime differs from them, as it is in the body either
             // way.
             m->qunId = kActivityGroupId;
             m->category = 3;
             return m;
         },
         10105, R"({"sessionId": "s-1", "lastSynchTime": 1700000000000, "qunId": 3000000007, "category": 3})"_json},
        {"10106",
         [] {
             auto m = std::make_unique<ProtocolRemindActivity>();
             m->setSessionID("s-1");
             m->activityId = 77;
             return m;
         },
         10106, R"({"sessionId": "s-1", "activityId": 77})"_json},
        {"10107 the survey nested",
         [] {
             auto m = std::make_unique<ProtocolCreateSurvey>();
             // The survey messages, and 10112, name this setter setSessionId, while the activity
             // messages above use setSessionID. Both spellings fill the same "sessionId" key.
             m->setSessionId("s-1");
             m->notifyAll = 1;
             // In contrast to 10101, the record goes under its own "survey" key and notifyAll
             // stays outside it. Unset survey fields are expected with empty or zero values, down
             // to an empty activityInfos array.
             m->survey = std::make_shared<HVModelSurvey>();
             m->survey->title = "满意度";
             m->survey->qunId = kActivityGroupId;
             return m;
         },
         10107,
         R"({"sessionId": "s-1", "notifyAll": 1, "survey": {"title": "满意度", "organizer": "",
             "creatorLoginName": "", "rewardHVB": 0, "qunId": 3000000007, "overt": 0, "resultType": 0, "status": 0,
             "createTime": 0, "startTime": 0, "endTime": 0, "activityInfos": []}})"_json},
        {"10108 two answers",
         [] {
             auto m = std::make_unique<ProtocolJoinSurvey>();
             m->setSessionId("s-1");
             m->surveyId = 9;
             // The array must keep the order of the vector, so answer(1) comes before answer(2) in
             // the body.
             m->activityRecords = std::vector<std::shared_ptr<HVModelActivityRecord>>{answer(1), answer(2)};
             return m;
         },
         10108, R"({"sessionId": "s-1", "surveyId": 9, "activityRecords": [{"optionId": 1}, {"optionId": 2}]})"_json},
        {"10109",
         [] {
             auto m = std::make_unique<ProtocolQuerySurvey>();
             m->setSessionId("s-1");
             m->surveyId = 9;
             return m;
         },
         10109, R"({"sessionId": "s-1", "surveyId": 9})"_json},
        {"10110",
         [] {
             auto m = std::make_unique<ProtocolModifySurveyResultType>();
             m->setSessionId("s-1");
             m->surveyId = 9;
             m->resultType = 1;
             return m;
         },
         10110, R"({"sessionId": "s-1", "surveyId": 9, "resultType": 1})"_json},
        {"10111 without a session",
         [] {
             // With no session set, the body is expected to hold surveyId alone. A missing session
             // is thus no obstacle to packing this message, whereas ProtocolCreateActivity refuses
             // to pack without one.
             auto m = std::make_unique<ProtocolExportSurvey>();
             m->surveyId = 9;
             return m;
         },
         10111, R"({"surveyId": 9})"_json},
        {"10112",
         [] {
             auto m = std::make_unique<ProtocolQueryUnJoinedActivityIds>();
             m->setSessionId("s-1");
             m->qunId = kActivityGroupId;
             return m;
         },
         10112, R"({"sessionId": "s-1", "qunId": 3000000007})"_json},
    });
}

// Each object starts with exactly one required key missing, so the error text shows which key was
// found absent. When packFailure reports an error, packingData must give back empty data and not a
// partial body.
TEST_F(ActivityMessagesTest, CreatingWithoutSessionOrNotifyAllPacksNothing) {
    ProtocolCreateActivity withoutNotify;
    withoutNotify.setSessionID("s-1");
    auto error = withoutNotify.packFailure();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, "client");
    EXPECT_EQ(error->description, "The request has no value for \"notifyAll\".");
    EXPECT_TRUE(withoutNotify.packingData().empty());

    ProtocolCreateActivity withoutSession;
    withoutSession.notifyAll = 1;
    error = withoutSession.packFailure();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description, "The request has no value for \"sessionId\".");
    EXPECT_TRUE(withoutSession.packingData().empty());

    // Without an activity the body holds the two required keys.
    withoutSession.setSessionID("s-1");
    // The same object that failed a moment ago packs once the session is set, so the check has to
    // look at the current fields and must not remember an earlier failure.
    EXPECT_FALSE(withoutSession.packFailure().has_value());
    EXPECT_EQ(test::sentPacket(withoutSession).body, R"({"sessionId": "s-1", "notifyAll": 1})"_json);
}

// A reply's activity is taken over when stateCode is 0 and ignored otherwise. The same success
// body is read by three message classes, so they have to agree on its layout.
TEST_F(ActivityMessagesTest, ActivityRepliesAreReadOnSuccess) {
    const json ended = R"({"stateCode": 0, "stateDesc": "ok", "activity": {"id": 77, "title": "聚餐", "status": 1,
        "options": [{"id": 1}], "activityRecords": [{"id": 3, "optionId": 1, "loginName": "13900000002"}]}})"_json;
    ProtocolEndActivity end;
    end.parseBody(&ended);
    EXPECT_EQ(end.stateDesc(), "ok");
    ASSERT_TRUE(end.activity);
    EXPECT_EQ(end.activity->activityID, 77);
    EXPECT_EQ(end.activity->status, 1);
    // The reply lists one activity record, and its loginName is this number. The check therefore
    // covers the records inside the activity as well as its plain fields.
    EXPECT_TRUE(end.activity->isAlreadyJoin("13900000002"));

    ProtocolJoinActivity join;
    join.parse(test::serviceFrame(ended));
    ASSERT_TRUE(join.activity);
    EXPECT_EQ(join.activity->title, "聚餐");

    const json refused = R"({"stateCode": 4, "activity": {"id": 77}})"_json;
    ProtocolQueryActivity query;
    query.parseBody(&refused);
    // The refused reply does contain an activity with id 77, so the empty pointer below comes from
    // the state code 4 and not from absent data. The state itself must still be readable.
    EXPECT_EQ(query.stateCode(), 4u);
    // This reply has no stateDesc, and the getter reports no value. ProtocolCreateSurvey, in the
    // survey test, gives an empty text for the same gap, so callers cannot treat the two alike.
    EXPECT_FALSE(query.stateDesc().has_value());
    EXPECT_FALSE(query.activity);

    ProtocolCreateActivity create;
    create.parseBody(&ended);
    ASSERT_TRUE(create.activity);
    EXPECT_EQ(create.activity->activityID, 77);
}

// lastSynchTime is both a request field and a result: a successful reply overwrites it with
// serverSynchTime. Here 5 becomes 1700000000123.
TEST_F(ActivityMessagesTest, NewActivitiesTakeTheServiceTime) {
    ProtocolQueryNewActivity query;
    query.lastSynchTime = 5;
    const json page = R"({"stateCode": 0, "serverSynchTime": 1700000000123,
        "activitys": [{"id": 1, "qunId": 3000000007}, {"id": 2}]})"_json;
    query.parseBody(&page);
    EXPECT_EQ(query.lastSynchTime, 1700000000123);
    ASSERT_TRUE(query.activitys.has_value());
    ASSERT_EQ(query.activitys->size(), 2u);
    EXPECT_EQ((*query.activitys)[0]->qunId, kActivityGroupId);

    ProtocolQueryNewActivity withoutTime;
    withoutTime.lastSynchTime = 5;
    const json bare = R"({"stateCode": 0})"_json;
    withoutTime.parseBody(&bare);
    // A successful reply without serverSynchTime does not keep the old 5 but sets 0. The list is
    // present and empty, which differs from the refusal below, where it has no value at all.
    EXPECT_EQ(withoutTime.lastSynchTime, 0);
    EXPECT_TRUE(withoutTime.activitys->empty());

    ProtocolQueryNewActivity refused;
    refused.lastSynchTime = 5;
    const json refusal = R"({"stateCode": 1, "serverSynchTime": 9})"_json;
    refused.parseBody(&refusal);
    // State 1 leaves the object as it was sent: the 9 in serverSynchTime is ignored, 5 stays, and
    // activitys remains without a value. Code that stores the time after a refusal would therefore
    // not move it forward.
    EXPECT_EQ(refused.lastSynchTime, 5);
    EXPECT_FALSE(refused.activitys.has_value());
}

TEST_F(ActivityMessagesTest, SurveyReplies) {
    ProtocolCreateSurvey create;
    create.parse(test::serviceFrame(R"({"stateCode": 0, "survey": {"id": 9, "title": "满意度",
        "activityInfos": [{"id": 1, "category": 3}]}})"_json));
    // The reply has no stateDesc, and this message turns that into an empty text.
    EXPECT_EQ(create.stateDesc(), "");
    ASSERT_TRUE(create.survey);
    EXPECT_EQ(create.survey->surveyId, 9);
    ASSERT_EQ(create.survey->activityInfos.size(), 1u);

    ProtocolQuerySurvey query;
    const json refused = R"({"stateCode": 2, "survey": {"id": 9}})"_json;
    query.parseBody(&refused);
    // A survey is present in the reply, but state 2 keeps it from being read.
    EXPECT_FALSE(query.survey);

    ProtocolModifySurveyResultType modify;
    modify.resultType = 1;
    const json modified = R"({"stateCode": 0, "resultType": 2})"_json;
    modify.parseBody(&modified);
    // The service has the last word: the 2 it returns replaces the 1 that was set for sending.
    EXPECT_EQ(modify.resultType, 2);

    ProtocolExportSurvey exported;
    const json link = R"({"stateCode": 0, "url": "https://example.test/s/9.xls"})"_json;
    exported.parseBody(&link);
    EXPECT_EQ(exported.url, "https://example.test/s/9.xls");

    ProtocolQueryUnJoinedActivityIds unjoined;
    const json ids = R"({"stateCode": 0, "activityIds": [5000000001, 3]})"_json;
    unjoined.parseBody(&ids);
    // Order and width both count here, since 5000000001 does not fit in 32 bits and must stay
    // ahead of 3.
    EXPECT_EQ(unjoined.activityIds, (std::vector<int64_t>{5'000'000'001, 3}));
}

}  // namespace
}  // namespace quenta
