/*
 * Feeds JSON to the activity, survey, advertisement and comment records and checks the fields they
 * read and, for the first two, the JSON they write back. A parsed object replaces the fields it
 * covers, so a key that is missing or of the wrong type clears the initial value, while a JSON
 * null leaves the record alone. Packing writes the fields that are set, leaves out the record's
 * own identifier, and always includes the list of options or questions, even when empty.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelAdInfo.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelSurvey.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

TEST(ActivityRecordsTest, NewActivityPacksItsInitialValues) {
    HVModelActivity activity;
    const Json expected = Json::parse(R"({"title": "", "content": "", "creatorLoginName": "", "category": 0,
        "qunId": 0, "overt": 0, "resultType": 0, "options": [], "voteLimit": 0, "status": 0, "createTime": 0,
        "startTime": 0, "endTime": 0})");
    EXPECT_EQ(activity.packJsonData(), expected);
    // The flag changes just the key of the option list, from "options" to "activityOptions"; the
    // other values stay the same.
    activity.isSurvey = true;
    Json asQuestion = expected;
    asQuestion.erase("options");
    asQuestion["activityOptions"] = Json::array();
    EXPECT_EQ(activity.packJsonData(), asQuestion);
}

// The input mixes good entries with odd ones: a bare 5 among the options, an option without a
// number, and records without an id or a login name.
TEST(ActivityRecordsTest, ParsesAnActivityWithOptionsAndRecords) {
    HVModelActivity activity;
    activity.isSurvey = true;
    activity.parseJsonData(Json::parse(R"({"id": 9007199254740993, "creatorLoginName": "13800000000",
        "title": "t", "content": "c", "resourceId": "r", "category": 3, "qunId": 9007199254740995, "overt": 1,
        "resultType": 2, "voteLimit": 2, "status": 1, "createTime": 10, "startTime": 11, "endTime": 12,
        "activityOptions": [{"id": 1, "content": "yes", "number": 2}, 5, {"id": 2, "resourceId": "img"}],
        "activityRecords": [{"id": 7, "optionId": 1, "loginName": "a", "createTime": 13}, {"loginName": "a"},
                            {"loginName": "b"}, {"id": 8}]})"));
    EXPECT_TRUE(activity.isSurvey);  // never read from JSON
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would give a
    // value ending in 992.
    EXPECT_EQ(activity.activityID, 9007199254740993LL);
    EXPECT_EQ(activity.qunId, 9007199254740995LL);
    EXPECT_EQ(activity.category, 3);
    // Three entries were given, but the 5 is not an object and is skipped, so the option with id 2
    // moves up to index 1.
    ASSERT_EQ(activity.options.size(), 2u);
    EXPECT_EQ(activity.options[0]->content, "yes");
    EXPECT_EQ(activity.options[0]->number, 2);
    // An option read without "content" or "number" loses its initial values.
    EXPECT_EQ(activity.options[1]->content, std::nullopt);
    EXPECT_EQ(activity.options[1]->number, std::nullopt);
    EXPECT_EQ(activity.options[1]->packJsonData(), Json::parse(R"({"id": 2, "resourceId": "img"})"));
    ASSERT_EQ(activity.records.size(), 4u);
    EXPECT_EQ(activity.records[0]->packJsonData(),
              Json::parse(R"({"id": 7, "optionId": 1, "loginName": "a", "createTime": 13})"));
    // The login names in the four records are a, a, b and none, which makes two different people.
    EXPECT_EQ(activity.getRecordPersonCount(), 2);
    EXPECT_TRUE(activity.isAlreadyJoin("a"));
    EXPECT_FALSE(activity.isAlreadyJoin("x"));

    // Every set field is written, the identifier and the records are not.
    EXPECT_EQ(activity.packJsonData(), Json::parse(R"({"creatorLoginName": "13800000000", "title": "t",
        "content": "c", "resourceId": "r", "category": 3, "qunId": 9007199254740995, "overt": 1, "resultType": 2,
        "voteLimit": 2, "status": 1, "createTime": 10, "startTime": 11, "endTime": 12,
        "activityOptions": [{"id": 1, "content": "yes", "number": 2}, {"id": 2, "resourceId": "img"}]})"));
}

TEST(ActivityRecordsTest, AbsentValuesDoNotStopThePacking) {
    HVModelActivity activity;
    // The title is a number, so it reads as absent and its initial empty string is lost; the
    // packed result therefore has no title, while the options remain as an empty list.
    activity.parseJsonData(Json::parse(R"({"title": 5, "qunId": 8, "endTime": 9})"));
    EXPECT_EQ(activity.packJsonData(), Json::parse(R"({"qunId": 8, "options": [], "endTime": 9})"));
    EXPECT_TRUE(activity.records.empty());
    EXPECT_EQ(activity.getRecordPersonCount(), 0);
    EXPECT_FALSE(activity.isAlreadyJoin("a"));

    activity.parseJsonData(Json());
    EXPECT_EQ(activity.qunId, 8);  // null changes nothing
}

TEST(ActivityRecordsTest, SurveyCarriesItsRewardAndQuestions) {
    HVModelSurvey survey;
    EXPECT_EQ(survey.packJsonData(), Json::parse(R"({"title": "", "organizer": "", "creatorLoginName": "",
        "rewardHVB": 0, "qunId": 0, "overt": 0, "resultType": 0, "status": 0, "createTime": 0, "startTime": 0,
        "endTime": 0, "activityInfos": []})"));

    // The questions arrive with "activityOptions", and the first one's option is read although the
    // question is not marked as a survey's.
    survey.parseJsonData(Json::parse(R"({"id": 9007199254740993, "title": "t", "organizer": "o", "rewardHVB": 5,
        "qunId": 3, "activityInfos": [{"title": "q1", "category": 3, "activityOptions": [{"id": 1}]},
                                      {"title": "q2", "category": 5}]})"));
    EXPECT_EQ(survey.surveyId, 9007199254740993LL);
    EXPECT_EQ(survey.reward, 5);
    ASSERT_EQ(survey.activityInfos.size(), 2u);
    EXPECT_FALSE(survey.activityInfos[0]->isSurvey);
    EXPECT_EQ(survey.activityInfos[0]->options.size(), 1u);
    const Json packed = survey.packJsonData();
    // The questions keep isSurvey false, so they write their options under "options", not under
    // the key they were read from. The survey's id is read but not written.
    EXPECT_EQ(packed, Json::parse(R"({"title": "t", "organizer": "o", "rewardHVB": 5, "qunId": 3,
        "activityInfos": [{"title": "q1", "category": 3, "options": [{"id": 1}]},
                          {"title": "q2", "category": 5, "options": []}]})"));
}

// The url is set beforehand to show that parsing leaves it alone.
TEST(ActivityRecordsTest, AdvertisementAndComment) {
    HVModelAdInfo ad;
    ad.url = "kept";
    ad.parseJsonData(Json::parse(R"({"id": 9007199254740993, "title": "t", "content": "c", "photoResId": "p",
        "createTime": 1, "modifyTime": "2"})"));
    EXPECT_EQ(ad.adID, 9007199254740993LL);
    EXPECT_EQ(ad.title, "t");
    EXPECT_EQ(ad.photoResId, "p");
    EXPECT_EQ(ad.createTime, 1);
    // The text "2" is not converted to a number; it counts as absent.
    EXPECT_EQ(ad.modifyTime, std::nullopt);
    EXPECT_EQ(ad.url, "kept");

    HVModelComment comment;
    comment.parseJsonData(Json::parse(R"({"id": 9007199254740993, "loginName": "l", "userId": "u", "content": "c",
        "createTime": 4, "sourceCategory": 6, "sourceId": 9007199254740995})"));
    EXPECT_EQ(comment.commentID, 9007199254740993LL);
    EXPECT_EQ(comment.userId, "u");
    EXPECT_EQ(comment.sourceCategory, 6);
    EXPECT_EQ(comment.sourceId, 9007199254740995LL);
    // A null keeps the earlier content, whereas the empty object below clears it, because there
    // the key is missing from a real object.
    comment.parseJsonData(Json());
    EXPECT_EQ(comment.content, "c");
    comment.parseJsonData(Json::object());
    EXPECT_EQ(comment.content, std::nullopt);
}

}  // namespace
}  // namespace quenta
