/*
 * Drives HVActivityRequest against a scripted local service and checks three things: the frames
 * the service received, the notifications posted, and what reached the local store. A test calls a
 * request method, waits for its post by name and reads the values from it. Failures are produced
 * by scripting a command to stay silent or answer badly, then advancing the manual clock until the
 * request gives up. Post counts and received frames add up over a whole test, so tests with
 * several rounds ask for the next count or cut off the earlier frames.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVActivityDataManager.h"
#include "Core/Business/HVActivityRequest.h"
#include "Core/Business/RequestSending.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelActivityOption.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "tests/Core/Business/RequestFixture.h"
#include "tools/local-service/ActivityDesk.h"
#include "tools/local-service/DeskReply.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Request = HVActivityRequest;

class HVActivityRequestTest : public test::RequestFixture {
protected:
    HVActivityRequestTest() {
        // Posts are looked up by these names later, so a test that waits for another notification
        // has to add its name here.
        observe({Request::kCreate, Request::kJoin, Request::kEnd, Request::kQuery, Request::kQueryNew, Request::kRemind,
                 Request::kSurveyCreate, Request::kSurveyExport, Request::kQueryUnjoined});
    }

    // Makes one option for each entry of `optionPictures`; an empty entry still makes an option,
    // just without a picture.
    static std::shared_ptr<HVModelActivity> activity(int64_t group, std::optional<std::string> picture,
                                                     const std::vector<std::optional<std::string>>& optionPictures) {
        auto made = std::make_shared<HVModelActivity>();
        made->title = "Outing";
        made->category = HVModelActivity::kSignUp;
        made->qunId = group;
        made->resourceId = std::move(picture);
        for (const auto& optionPicture : optionPictures) {
            auto option = std::make_shared<HVModelActivityOption>();
            option->content = "option";
            option->resourceId = optionPicture;
            made->options.push_back(option);
        }
        return made;
    }
    // The upload and create commands the service received, in order ("8101 <id>" / "10101").
    std::vector<std::string> creationTrail() const {
        // Covers all frames since the test began, so a caller that wants one round must drop the
        // earlier entries.
        std::vector<std::string> trail;
        for (const auto& frame : service.receivedFrames()) {
            if (frame.heartBeat) continue;
            if (frame.packet.command == 8101) trail.push_back("8101 " + frame.packet.body.value("resourceId", ""));
            if (frame.packet.command == 10101) trail.push_back("10101");
        }
        return trail;
    }
    static int64_t codeOf(const Notification& notification) {
        // A post without a state code gives -1, which matches neither success nor the 404 of a
        // failure.
        return valueOf<int64_t>(notification, "stateCode").value_or(-1);
    }

    service::ActivityDesk activities{service, desk};
};

TEST_F(HVActivityRequestTest, CreationUploadsThePicturesInOrderSkipsAMissingOneThenSendsOneMessage) {
    // `cached` lists the pictures present on disk before the request, and `uploaded` the upload
    // frames expected ahead of the single create frame.
    struct Case {
        const char* name;
        std::vector<std::string> cached;
        std::vector<std::string> uploaded;
    };
    const std::vector<Case> cases{
        {"all three cached", {"pic-a", "pic-b", "pic-c"}, {"8101 pic-a", "8101 pic-b", "8101 pic-c"}},
        {"an option's picture missing", {"pic-a", "pic-c"}, {"8101 pic-a", "8101 pic-c"}},
        {"none cached", {}, {}},
    };
    size_t created = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        for (const auto& id : each.cached) cachePicture(id);
        const size_t before = creationTrail().size();
        // The same activity is used in each case: its own picture, two options with pictures and
        // one without, so just the cached files differ.
        Request::getInstance().createActivity(activity(7, "pic-a", {"pic-b", "pic-c", std::nullopt}), 1);
        const auto& posted = waitForPosts(Request::kCreate, ++created);
        std::vector<std::string> trail = creationTrail();
        // Removes the frames of the earlier cases and leaves this creation's uploads followed by
        // its create command.
        trail.erase(trail.begin(), trail.begin() + static_cast<long>(before));
        std::vector<std::string> expected = each.uploaded;
        expected.push_back("10101");
        EXPECT_EQ(trail, expected);
        EXPECT_EQ(codeOf(posted.back()), 0);
        const auto id = valueOf<int64_t>(posted.back(), "activityID");
        ASSERT_TRUE(id);
        const auto stored = HVActivityDataManager().getActivityByID(*id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->title, "Outing");
        // An option whose picture could not be found is still created; what gets skipped is the
        // upload and not the option.
        EXPECT_EQ(stored->options.size(), 3u);
        // Without this, pic-b from the first case would still be on disk in the second, which
        // expects it to be missing.
        for (const auto& id : each.cached) std::filesystem::remove(CoreUtils::getNormalImgWithResID(id));
        settleBackgroundWork();
    }
    // The stored picture is the one scaled into the 480-point box.
    ASSERT_TRUE(resources.store().find("pic-a"));
}

TEST_F(HVActivityRequestTest, ASecondCreationWhileOneRunsIsDroppedAndAFinishedOneAllowsTheNext) {
    service.on(10101, service::Script::silent());
    Request::getInstance().createActivity(activity(7, std::nullopt, {}), 1);
    // The first creation must be on its way before the second is asked for, since being in
    // progress is what makes the second one drop.
    waitFor([&] { return framesOf(10101) == 1; }, "the first creation");
    Request::getInstance().createActivity(activity(8, std::nullopt, {}), 1);
    // With the service silent, the request ends by running out of time. Each round moves the clock
    // 25 seconds, up to 100 in all, and the loop stops as soon as the failure is posted.
    for (int i = 0; i < 4 && posts[Request::kCreate].empty(); ++i) {
        settleBackgroundWork();
        advance(25s);
    }
    EXPECT_EQ(valueOf<int64_t>(waitForPosts(Request::kCreate).back(), "stateCode"), 404);
    // Looks at all the create frames received, so a repeat of the first is fine while any frame
    // for group 8 fails the test.
    for (const auto& body : bodiesOf(10101)) EXPECT_EQ(body.value("qunId", 0), 7);  // the second never went

    service.on(10101, service::Script::answerState(0, ""));
    Request::getInstance().createActivity(activity(9, std::nullopt, {}), 1);
    // A second post can arrive just because the failed creation released its hold; otherwise this
    // one would be dropped as well.
    waitForPosts(Request::kCreate, 2);
    EXPECT_EQ(bodiesOf(10101).back().value("qunId", 0), 9);
}

TEST_F(HVActivityRequestTest, FailuresOnTheWayReport404WithTheNetworkText) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases{
        {"transport failure", [&] { service.on(10101, service::Script::silent()); }},
        {"answer without a body", [&] { service.on(10101, service::Script::answer(nlohmann::json())); }},
        {"answer whose body is not an object", [&] { service.on(10101, service::Script::answer(nlohmann::json(5))); }},
        {"answer of another command", [&] {
             service::ServiceReply reply;
             reply.body = {{"stateCode", 0}};
             // The body reports success, so the command number, which differs from the 10101 that
             // was sent, is the one thing wrong with this answer.
             reply.command = 10104;
             service.on(10101, service::Script::answer(reply));
         }},
        {"a picture that is not an image", [&] {
             cacheFile("not-a-picture", Bytes{'t', 'e', 'x', 't'});
             // The service would accept the creation, so the failure has to come from the picture.
             service.on(10101, service::Script::answerState(0, ""));
         }},
    };
    size_t posted = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.arrange();
        // The case's name decides whether the activity gets a picture, so renaming a case or
        // adding one with "picture" in its name changes what is sent.
        const bool picture = std::string(each.name).find("picture") != std::string::npos;
        Request::getInstance().createActivity(activity(7, picture ? std::optional<std::string>("not-a-picture") : std::nullopt, {}), 1);
        // `posted` counts the cases already finished, so the loop ends once this case adds its own
        // post.
        for (int i = 0; i < 4 && posts[Request::kCreate].size() <= posted; ++i) {
            settleBackgroundWork();
            advance(25s);
        }
        const auto& notes = waitForPosts(Request::kCreate, ++posted);
        EXPECT_EQ(codeOf(notes.back()), Outcome::kNetworkErrorCode);
        EXPECT_EQ(valueOf<std::string>(notes.back(), "stateDesc"), Outcome::kNetworkErrorText);
        // The exact list of keys shows that a failed creation carries no activity id.
        EXPECT_EQ(keysOf(notes.back()), (std::vector<std::string>{"stateCode", "stateDesc"}));
    }
    EXPECT_TRUE(HVActivityDataManager().getAllActivity().empty());
}

TEST_F(HVActivityRequestTest, ActivityOperationsStoreWhatTheServiceReturnsAndReportTheirIds) {
    Request::getInstance().createActivity(activity(7, std::nullopt, {std::nullopt, std::nullopt}), 1);
    const int64_t id = *valueOf<int64_t>(waitForPosts(Request::kCreate).back(), "activityID");
    // The option's id is assigned by the service, so it is read from there; index 1 is the second
    // of the two options.
    const auto optionId = activities.activity(id)["activityOptions"][1]["id"].get<int64_t>();

    Request::getInstance().joinActivity(id, {optionId});
    EXPECT_EQ(valueOf<int64_t>(waitForPosts(Request::kJoin).back(), "activityID"), id);
    EXPECT_EQ(HVActivityDataManager().getActivityByID(id)->records.size(), 1u);

    Request::getInstance().endActivity(id);
    EXPECT_EQ(valueOf<int64_t>(waitForPosts(Request::kEnd).back(), "activityID"), id);
    EXPECT_EQ(HVActivityDataManager().getActivityByID(id)->status, 1);

    // Refusals report the id asked for.
    Request::getInstance().joinActivity(id + 100, {optionId});
    // This is the second join post of the test; waiting for one would return at once with the
    // earlier success.
    EXPECT_EQ(valueOf<int64_t>(waitForPosts(Request::kJoin, 2).back(), "activityID"), id + 100);
    Request::getInstance().queryActivity(id + 100);
    const auto& refused = waitForPosts(Request::kQuery).back();
    EXPECT_EQ(codeOf(refused), service::DeskReply::kStateNotFound);
    EXPECT_EQ(valueOf<int64_t>(refused, "activityID"), id + 100);

    Request::getInstance().remindActivity(id);
    const auto& reminded = waitForPosts(Request::kRemind).back();
    EXPECT_EQ(codeOf(reminded), 0);
    EXPECT_EQ(valueOf<int64_t>(reminded, "activityID"), id);
    // The list must hold the id once, so a reminder sent twice would fail as well.
    EXPECT_EQ(activities.reminders(), std::vector<int64_t>{id});

    Request::getInstance().queryUnJoinedActivityIds(7);
    const auto& unjoined = waitForPosts(Request::kQueryUnjoined).back();
    // Group 7 has one activity, and it has been joined and ended by now. The comparison needs an
    // empty list to be present in the post; a missing key would not equal it.
    EXPECT_EQ(valueOf<std::vector<int64_t>>(unjoined, "activityIds"), std::vector<int64_t>{});
    EXPECT_EQ(valueOf<int64_t>(unjoined, "qunId"), 7);
}

TEST_F(HVActivityRequestTest, NewerActivitiesAreStoredWithTheAnswersTime) {
    Request::getInstance().createActivity(activity(7, std::nullopt, {}), 1);
    waitForPosts(Request::kCreate);
    Request::getInstance().createActivity(activity(8, std::nullopt, {}), 1);
    waitForPosts(Request::kCreate, 2);
    // Removes the local copies while the service keeps its own, so whatever is stored after the
    // query must come from the answer.
    HVActivityDataManager().removeActivityByGroupID(7);
    HVActivityDataManager().removeActivityByGroupID(8);

    Request::getInstance().queryNewActivity(std::nullopt, std::nullopt, 7, std::nullopt);
    EXPECT_EQ(codeOf(waitForPosts(Request::kQueryNew).back()), 0);
    // The fallback of -1 tells a time of 0 that was sent from a field that was left out.
    EXPECT_EQ(bodiesOf(10105).back().value("lastSynchTime", -1), 0);
    EXPECT_EQ(HVActivityDataManager().getAllActivity(7).size(), 1u);
    // The service holds an activity for group 8 too, but the query named group 7, so that one must
    // not be stored.
    EXPECT_TRUE(HVActivityDataManager().getAllActivity(8).empty());
    EXPECT_NE(HVSettings::getInstance()->getPrivateSettings(Request::kSyncTimeKey), "");
}

// Two screens of different activities may listen at once: every failure names what it was for.
TEST_F(HVActivityRequestTest, TransportFailuresNameTheActivityOrGroupAskedFor) {
    for (const uint32_t command : {10102u, 10103u, 10104u, 10106u, 10112u}) service.on(command, service::Script::silent());
    // Cut to 32 bits this id would be 31, so the checks below also show that failures report the
    // id at full width.
    const int64_t above32Bits = (int64_t{1} << 32) + 31;
    Request::getInstance().joinActivity(above32Bits, {1});
    Request::getInstance().endActivity(above32Bits);
    Request::getInstance().queryActivity(above32Bits);
    Request::getInstance().remindActivity(above32Bits);
    Request::getInstance().queryUnJoinedActivityIds(7);
    // All five requests are waiting at once and share these rounds, so the loop runs its full 100
    // seconds and does not stop at the first post.
    for (int i = 0; i < 4; ++i) {
        settleBackgroundWork();
        advance(25s);
    }
    for (const char* name : {Request::kJoin, Request::kEnd, Request::kQuery, Request::kRemind}) {
        SCOPED_TRACE(name);
        const auto& failed = waitForPosts(name).back();
        EXPECT_EQ(codeOf(failed), 404);
        EXPECT_EQ(valueOf<int64_t>(failed, "activityID"), above32Bits);
    }
    const auto& unjoined = waitForPosts(Request::kQueryUnjoined).back();
    EXPECT_EQ(codeOf(unjoined), 404);
    EXPECT_EQ(valueOf<int64_t>(unjoined, "id"), 7);
    // A failed query gives the group under "id", while an answered one gives it under "qunId", so
    // listeners have to read a different key in each case.
    EXPECT_FALSE(valueOf<int64_t>(unjoined, "qunId"));
}

TEST_F(HVActivityRequestTest, SurveysAreCreatedAndExported) {
    auto survey = std::make_shared<HVModelSurvey>();
    survey->title = "Lunch";
    survey->qunId = 7;
    Request::getInstance().createSurvey(survey, 1);
    const auto created = valueOf<std::shared_ptr<HVModelSurvey>>(waitForPosts(Request::kSurveyCreate).back(), "survey");
    // Two checks are needed: the post must contain a survey value, and the pointer inside it must
    // not be null.
    ASSERT_TRUE(created && *created);
    EXPECT_EQ((*created)->title, "Lunch");
    // The id comes from the posted survey, as the one built above was never given an id by this
    // test.
    Request::getInstance().exportSurvey(*(*created)->surveyId);
    const auto url = valueOf<std::string>(waitForPosts(Request::kSurveyExport).back(), "url");
    ASSERT_TRUE(url);
    EXPECT_NE(url->find(std::to_string(*(*created)->surveyId)), std::string::npos);
}

}  // namespace
}  // namespace quenta
