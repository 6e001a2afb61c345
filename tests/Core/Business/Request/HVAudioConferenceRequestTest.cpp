/*
 * Exercises the conference request against a local conference service: creating, listing,
 * controlling, inviting, paging and reading call records, as well as the events the service pushes
 * on its own. Most tests first create a conference, then call one operation on the shared request
 * and wait until the list of outcomes has grown to a given length. Results are read from three
 * places: the delegate's outcomes, the notifications posted and the conference store. Since
 * answers and events travel apart, tests either settle the background work or accept both orders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/OrganizationDirectoryServices.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "tests/Core/Business/RequestFixture.h"
#include "tools/local-service/ConferenceDesk.h"
#include "tools/local-service/DeskReply.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Request = HVAudioConferenceRequest;
using Buz = HVAudioConferenceBuzManager;

// The business services installed with the conference hooks, so that pushes and the start-up
// reach conference requests.
class HVAudioConferenceRequestTest : public test::RequestFixture {
protected:
    // Services, hooks, observers and delegate are all in place before a test body runs, so the
    // first operation's posts and outcomes are recorded. A success becomes "response 0", a failure
    // "error", its state and its text, such as "error -1 timeout".
    HVAudioConferenceRequestTest() {
        HVServiceInit::install();
        HVDatabaseManager::resetInstance();
        Request::install();
        ToastPresenter::install(toasts);
        observe({Request::kUpdate, Request::kListUpdate, Request::kPreList, Request::kRecordUpdate, Request::kEvent,
                 Request::kMemberEvent});
        delegate->onRequestResponse = [this](HVRequest& done) { outcomes.push_back("response " + std::to_string(done.stateCode())); };
        delegate->onRequestError = [this](HVRequest& done) {
            outcomes.push_back("error " + std::to_string(done.stateCode()) + " " + done.stateDesc());
        };
        request->setDelegate(delegate);
    }
    // Takes the recording presenter out again, so toasts shown after this test do not land in its
    // recorder.
    ~HVAudioConferenceRequestTest() override { ToastPresenter::install(nullptr); }

    static std::shared_ptr<HVModelAudioConferenceMember> member(const std::string& name, const std::string& phone) {
        auto made = std::make_shared<HVModelAudioConferenceMember>();
        made->setName(name);
        made->setPhoneNumber(phone);
        return made;
    }
    // Creates a conference of the group with two members on the service and here; answers its id.
    int64_t createConference(int64_t group) {
        auto conference = std::make_shared<HVModelAudioConference>();
        conference->title = "Weekly";
        conference->qunId = group;
        conference->conMemberList = Buz::Members{member("Ann", "13800000001"), member("Bo", "13800000002")};
        // Waiting relative to the present count lets a test create several conferences. Each
        // creation adds one outcome, which is why a test with one creation waits for 2 after its
        // next operation.
        const size_t before = outcomes.size();
        request->createAudioConference(conference, 0);
        waitForOutcomes(before + 1);
        EXPECT_EQ(outcomes.back(), "response 0");
        // The service's events of the new conference, sent after its answer, are stored too.
        settleBackgroundWork();
        // 0 stands for a request without a conference id, which matches no created conference.
        return request->conId().value_or(0);
    }
    // Waits for at least this many; a test that must rule out extra outcomes checks the size or
    // the whole list itself.
    void waitForOutcomes(size_t count) {
        waitFor([&] { return outcomes.size() >= count; }, "the request's outcome");
    }
    // Lets time pass until every resend has run out.
    void runOutTheResends() {
        // Four steps of 25 s, 100 s in all. Settling before each step lets a resend set off by the
        // previous one get under way before the clock moves on.
        for (int i = 0; i < 4; ++i) {
            settleBackgroundWork();
            advance(25s);
        }
        settleBackgroundWork();
    }
    // at() throws when the index is past the members stored, so a missing member fails the test
    // here instead of giving a bad pointer.
    static Buz::Member storedMember(int64_t conId, size_t index) { return Buz::getConferenceMembersbyConId(conId).at(index); }

    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    service::ConferenceDesk conferences{service, desk};
    // One request object serves all operations of a test, so its type, ids and operation describe
    // the latest accepted one.
    std::shared_ptr<Request> request = std::make_shared<Request>();
    std::shared_ptr<HVRequestDelegate> delegate = std::make_shared<HVRequestDelegate>();
    std::vector<std::string> outcomes;
};

TEST_F(HVAudioConferenceRequestTest, ACreatedConferenceIsStoredWithItsMembersAndAnnounced) {
    const int64_t id = createConference(7);
    const auto& updates = waitForPosts(Request::kUpdate);
    // Two checks are needed before use: the value may be absent from the notification, and the
    // pointer inside it may be null.
    const auto announced = valueOf<std::shared_ptr<HVModelAudioConference>>(updates.back(), "conference");
    ASSERT_TRUE(announced && *announced);
    EXPECT_EQ((*announced)->conId, id);
    // Asserted because the lines below dereference the stored conference.
    ASSERT_TRUE(Buz::getConferenceById(id));
    EXPECT_EQ(Buz::getConferenceById(id)->status, 1);
    EXPECT_EQ(Buz::getConferenceById(id)->startTime, Clock::current()->wallMillis()) << "started at once: now";
    EXPECT_EQ(Buz::getConferenceMembersbyConId(id).size(), 2u);
    EXPECT_EQ(request->qunId(), 7);
    EXPECT_EQ(request->requestType(), Request::kCreate);
    // A creation carries no control code; only the control calls set one.
    EXPECT_FALSE(request->operation());
}

TEST_F(HVAudioConferenceRequestTest, AUserInAnOrganisationHasTheConferencePaidByIt) {
    // The directory as it is, with the home branch of organisation 42.
    struct HomeBranch42 : OrganizationDirectoryServices {
        std::optional<int64_t> homeBranchOrgId() override { return 42; }
    };
    // Provided before the creation, because the payer is put into the body that the creation
    // sends.
    HVServiceInit::getInstance()->provide<DirectoryServices>(std::make_shared<HomeBranch42>());
    createConference(7);
    ASSERT_EQ(bodiesOf(15101).size(), 1u);
    // The account is the prefix "Org-" followed by the home branch's organisation id, so 42 gives
    // Org-42.
    EXPECT_EQ(bodiesOf(15101).back()["audioCon"]["payAccount"], "Org-42");
}

TEST_F(HVAudioConferenceRequestTest, ASecondOperationWhileOneRunsIsRefusedAndShowsTheBusyToastWhenAsked) {
    // No answer keeps the list query running, so the two operations that follow meet a busy
    // request.
    service.on(15102, service::Script::silent());
    request->queryAudioConferenceList(std::nullopt);
    // Refused without a toast, as the alert is not switched on yet; the record query after it is
    // refused with one. The single toast expected below therefore belongs to the second refusal.
    request->queryAudioConferenceById(1);
    request->setShowRequestingAlert(true);
    request->queryAudioConferenceRecordList(1);
    settleBackgroundWork();
    EXPECT_EQ(framesOf(15103) + framesOf(15108), 0u);
    EXPECT_EQ(toasts->toasts(), (std::vector<RecordingToastPresenter::Toast>{{Request::kBusyText, 0.5, "center"}}));
    // A refused operation must not overwrite the type of the running one, whose outcome is still
    // to come.
    EXPECT_EQ(request->requestType(), Request::kQueryList);

    runOutTheResends();
    waitForOutcomes(1);
    // One entry for three calls: refusals report no outcome, and the running query ends once its
    // resends are used up.
    EXPECT_EQ(outcomes, std::vector<std::string>{"error -1 timeout"});
    request->queryAudioConferenceRecordList(1);  // free again
    waitForOutcomes(2);
    EXPECT_EQ(framesOf(15108), 1u);
}

TEST_F(HVAudioConferenceRequestTest, KickingAMemberStoresItHangingUpAndOtherControlsChangeNothing) {
    const int64_t id = createConference(7);
    // The ids are copied out of the optionals, so they stay usable when the stored members change.
    const auto ann = *storedMember(id, 0)->memberId();
    const auto bo = *storedMember(id, 1)->memberId();

    request->controlAudioConferenceMemberWithConId(id, ann, "kick");
    waitForOutcomes(2);
    EXPECT_EQ(outcomes.back(), "response 0");
    // Hanging up until the service's event of the kick (status 1, left) is applied.
    EXPECT_THAT(Buz::getConferenceMemberById(ann)->status(), testing::AnyOf(Request::kStatusHangingUp, 1));
    EXPECT_EQ(request->memberId(), ann);
    EXPECT_EQ(request->operation(), "kick");

    request->controlAudioConferenceMemberWithConId(id, bo, "mute");
    waitForOutcomes(3);
    EXPECT_EQ(outcomes.back(), "response 0");
    // The answer changes nothing stored; the mute arrives with the service's member event, which may
    // already have been applied here.
    EXPECT_EQ(Buz::getConferenceMemberById(bo)->status(), 2);

    // Ending addresses the whole conference, so the member id left by the previous control must be
    // cleared.
    request->controlAudioConferenceWithConId(id, "end");
    waitForOutcomes(4);
    EXPECT_EQ(request->operation(), "end");
    EXPECT_FALSE(request->memberId());
}

// The service's event of a kick or hang-up and the control's answer arrive apart and may be applied
// in either order: an answer applied after the event leaves the member off line, not hanging up.
TEST_F(HVAudioConferenceRequestTest, AControlAnsweredAfterItsEventLeavesTheMemberOffLine) {
    const int64_t id = createConference(7);
    struct Case {
        size_t member;
        std::string code;
        std::string event;
    };
    const std::vector<Case> cases{{0, "kick", "MemberKicked"}, {1, "hangup", "MemberLeave"}};
    // Replaces the desk's handler, so the control itself causes no event. The test sends the event
    // by hand, and the answer, due 5 s later, is sure to be applied after it.
    service.on(15106, service::Script::delayed(5s, service::Script::answerState(0, "")));
    // Runs across both cases because frames and posts add up. For the kick it waits for frame 1,
    // post 1 and outcome 2; for the hang-up for frame 2, post 2 and outcome 3, the creation being
    // the first outcome.
    size_t controls = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.code);
        const auto memberId = *storedMember(id, each.member)->memberId();
        request->controlAudioConferenceMemberWithConId(id, memberId, each.code);
        waitFor([&] { return framesOf(15106) == controls + 1; }, "the control at the service");
        conferences.memberEvent(id, memberId, each.event);
        waitForPosts(Request::kMemberEvent, ++controls);
        // Shows that the event has been applied before the clock is moved, so the last check
        // really tests an answer that comes second.
        ASSERT_EQ(Buz::getConferenceMemberById(memberId)->status(), 1);
        advance(5s);
        waitForOutcomes(1 + controls);
        EXPECT_EQ(outcomes.back(), "response 0");
        EXPECT_EQ(Buz::getConferenceMemberById(memberId)->status(), 1) << "off line, not hanging up";
    }
}

TEST_F(HVAudioConferenceRequestTest, KickingAMemberNotStoredHereSucceedsAndLeavesTheRequestUsable) {
    const int64_t id = createConference(7);
    const auto ann = *storedMember(id, 0)->memberId();
    // Removed only from the local store; the service still lists the member, which is how it can
    // come back below.
    ASSERT_TRUE(Buz::removeConferenceMember(ann));
    // The creation has already posted updates, so the wait below is for one more than these.
    const size_t updates = posts[Request::kUpdate].size();
    request->controlAudioConferenceMemberWithConId(id, ann, "hangup");
    waitForOutcomes(2);
    EXPECT_EQ(outcomes.back(), "response 0");
    // A control whose member cannot be found must still release the request, or the record query
    // at the end would be refused as busy.
    EXPECT_FALSE(request->isRequesting());
    // The service's event of the leaving, sent after the answer, names a member unknown here: the
    // conference is read again and the member stored as the service lists it, off line.
    waitForPosts(Request::kUpdate, updates + 1);
    EXPECT_EQ(framesOf(15103), 1u);
    // The event of an unknown member leads to a conference update instead of a member event.
    EXPECT_TRUE(posts[Request::kMemberEvent].empty());
    ASSERT_TRUE(Buz::getConferenceMemberById(ann));
    EXPECT_EQ(Buz::getConferenceMemberById(ann)->status(), 1);
    request->queryAudioConferenceRecordList(id);
    waitForOutcomes(3);
    EXPECT_EQ(outcomes.back(), "response 0");
}

TEST_F(HVAudioConferenceRequestTest, MemberEventPushesChangeTheStoredMemberByPrefix) {
    const int64_t id = createConference(7);
    const auto ann = *storedMember(id, 0)->memberId();
    struct Case {
        std::string event;
        int64_t status;
        int64_t muteStatus;
    };
    // The rows act on one stored member in order, so each builds on the one before.
    // "MemberUnMutedNow" and "MemberEnterAgain" show that only the beginning of the name counts:
    // the latter turns status 4 back into 3. "SomethingElse" repeats the values of the row before
    // it, because an unknown event is posted but changes nothing.
    const std::vector<Case> cases{
        {"MemberEnter", 3, 0},       {"MemberMuted", 3, 1},    {"MemberUnMutedNow", 3, 0},
        {"InviteFailure", 4, 0},     {"MemberEnterAgain", 3, 0}, {"SomethingElse", 3, 0},
    };
    size_t posted = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.event);
        conferences.memberEvent(id, ann, each.event);
        // The growing count waits for this row's own post; without it, back() could still be the
        // previous row's event.
        const auto& events = waitForPosts(Request::kMemberEvent, ++posted);
        EXPECT_EQ(valueOf<std::string>(events.back(), "event"), each.event);
        EXPECT_EQ(valueOf<int64_t>(events.back(), "memberId"), ann);
        EXPECT_EQ(valueOf<int64_t>(events.back(), "conId"), id);
        const auto stored = Buz::getConferenceMemberById(ann);
        EXPECT_EQ(stored->status(), each.status);
        // An unset mute status counts as 0, not muted.
        EXPECT_EQ(stored->muteStatus().value_or(0), each.muteStatus);
    }
    // Events of a known member are applied to the store directly, without reading the conference
    // from the service.
    EXPECT_EQ(framesOf(15103), 0u);
}

TEST_F(HVAudioConferenceRequestTest, ConferenceEventsAndEventsOfUnknownMembersReadTheConferenceAgain) {
    const int64_t id = createConference(7);
    conferences.conferenceEvent(id, "ConferenceRunning");
    // The creation posted the first update, so the second belongs to this event and the third to
    // the one after it.
    waitForPosts(Request::kUpdate, 2);
    EXPECT_EQ(framesOf(15103), 1u);

    // No member 9999 is stored, so the event cannot be applied and the whole conference is read
    // instead.
    conferences.memberEvent(id, 9999, "MemberEnter");
    waitForPosts(Request::kUpdate, 3);
    EXPECT_EQ(framesOf(15103), 2u);
    EXPECT_TRUE(posts[Request::kMemberEvent].empty());

    // A push for a conference the service does not know ends in one failure shown as a toast.
    conferences.conferenceEvent(424242, "ConferenceCreate");
    waitFor([&] { return !toasts->toasts().empty(); }, "the toast");
    EXPECT_EQ(toasts->toasts().back().text, service::DeskReply::kNotFoundText);
    EXPECT_FALSE(Buz::getConferenceById(424242));
}

TEST_F(HVAudioConferenceRequestTest, InvitingReadsTheConferenceAgainAndItsOutcomeIsDelivered) {
    const int64_t id = createConference(7);
    request->inviteAudioConferenceMemberWithConId(id, {member("Cy", "13800000003")});
    // One outcome for two exchanges: the invitation is followed by a read of the conference, and
    // only the end of both is delivered. This is also why the request's type ends as kQueryById.
    waitForOutcomes(2);
    EXPECT_EQ(outcomes.back(), "response 0");
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(framesOf(15104), 1u);
    EXPECT_EQ(framesOf(15103), 1u);
    EXPECT_EQ(request->requestType(), Request::kQueryById);
    // Two members from the creation and the one invited, stored through the read that follows.
    EXPECT_EQ(Buz::getConferenceMembersbyConId(id).size(), 3u);
}

TEST_F(HVAudioConferenceRequestTest, OwnEarlierConferencesArePostedStoredFirstThenFromTheService) {
    createConference(7);
    createConference(8);
    // No last id means starting from the newest conference, and 10 is more than the two that
    // exist, so both pages hold them all.
    request->queryPreAudioConferenceListByLastConId(std::nullopt, 10);
    const auto& pages = waitForPosts(Request::kPreList, 2);
    // The third outcome, after those of the two creations; the stored page is posted without an
    // outcome of its own.
    waitForOutcomes(3);
    EXPECT_EQ(outcomes.back(), "response 0");
    for (const auto& page : pages) EXPECT_EQ(valueOf<Buz::Conferences>(page, "audioConList")->size(), 2u);
}

TEST_F(HVAudioConferenceRequestTest, APageOfEarlierConferencesLeavesRunningConferencesOfOtherGroupsRunning) {
    const int64_t running = createConference(7);
    const int64_t newest = createConference(8);
    // A page of one has room for the newest conference only. The older one's absence from it must
    // not be taken as a sign that it has ended.
    request->queryPreAudioConferenceListByLastConId(std::nullopt, 1);
    waitForOutcomes(3);
    EXPECT_EQ(outcomes.back(), "response 0");
    EXPECT_EQ(Buz::getConferenceById(newest)->status, 1);
    EXPECT_EQ(Buz::getConferenceById(running)->status, 1);
}

TEST_F(HVAudioConferenceRequestTest, CallRecordsReplaceTheStoredOnes) {
    const int64_t id = createConference(7);
    // Hanging up gives the service a call record to return; the query below expects exactly this
    // one.
    request->controlAudioConferenceMemberWithConId(id, *storedMember(id, 0)->memberId(), "hangup");
    waitForOutcomes(2);
    request->queryAudioConferenceRecordList(id);
    const auto& records = waitForPosts(Request::kRecordUpdate);
    EXPECT_EQ(valueOf<int64_t>(records.back(), "conId"), id);
    EXPECT_EQ(valueOf<Buz::Records>(records.back(), "recordList")->size(), 1u);
    // The stored list is compared as well as the posted one, since the records must be kept and
    // not just announced.
    EXPECT_EQ(Buz::getConferenceRecordListbyConId(id).size(), 1u);
}

TEST_F(HVAudioConferenceRequestTest, FailuresOfTheServiceAndOfTheSessionAreDelivered) {
    // No conference has been created, so the desk answers with its not-found state and text.
    request->queryAudioConferenceById(5);
    waitForOutcomes(1);
    EXPECT_EQ(outcomes.back(), "error " + std::to_string(service::DeskReply::kStateNotFound) + " " +
                                   service::DeskReply::kNotFoundText);
    // An array where an object with a state is expected: the answer cannot be read, so the outcome
    // is -1 with the general text.
    service.on(15102, service::Script::answer(nlohmann::json::array({1})));
    request->queryAudioConferenceList(7);
    waitForOutcomes(2);
    EXPECT_EQ(outcomes.back(), "error -1 未知错误");
    // Without a session the operation ends in an error text of its own, and the request still
    // delivers an outcome.
    signOut();
    request->queryPreAudioConferenceListByLastConId(std::nullopt, 5);
    waitForOutcomes(3);
    EXPECT_EQ(outcomes.back(), std::string("error -1 ") + Request::kNoSessionPreListText);
}

// A title of megabytes from the service is stored cut, as a name is, with a line naming whose.
TEST_F(HVAudioConferenceRequestTest, AConferenceTitleOfMegabytesIsStoredCut) {
    // 6 × 1,024 × 1,024 gives the 6,291,456 bytes named in the expected line. A single-byte letter
    // keeps the cut at 1,024 from falling inside a character.
    const std::string title(6 * 1024 * 1024, 't');
    service.on(15102, service::Script::answer(
                              {{"stateCode", 0},
                               {"audioConList", nlohmann::json::array({{{"id", 31}, {"qunId", 7}, {"status", 1}, {"title", title}}})}}));
    testing::internal::CaptureStderr();
    request->queryAudioConferenceList(7);
    waitForOutcomes(1);
    // Settling before the capture ends makes sure that lines written by background work are in it.
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcomes.back(), "response 0");
    const auto stored = Buz::getConferenceById(31);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, title.substr(0, 1024));
    EXPECT_NE(errors.find("the title of conference 31 has 6,291,456 bytes: kept cut to its first 1,024 bytes"),
              std::string::npos)
            << errors;
}

TEST_F(HVAudioConferenceRequestTest, TheStartUpAsksForEveryConferenceWhenTheFunctionIsOnOrUnset) {
    createConference(7);
    // Emptying the local store first means that the one conference found at the end must have come
    // from the service.
    ASSERT_TRUE(Buz::removeConference(request->conId()));
    // Allowing synchronisation is what sets off the start-up query here; the test itself calls no
    // list operation.
    HVServiceInit::getInstance()->setCanSync(true);
    waitForPosts(Request::kListUpdate);
    // Leaving the group id out of the body asks for the conferences of all groups, while a query
    // for one group names it.
    EXPECT_FALSE(bodiesOf(15102).back().contains("qunId"));
    EXPECT_EQ(Buz::getConferenceList().size(), 1u);
}

}  // namespace
}  // namespace quenta
