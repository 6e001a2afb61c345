/*
 * Tests how conferences, their participants and their records are stored, by calling the manager's
 * static methods and reading the rows back through its getters. List updates are checked as
 * replacements within a scope: rows of the given group or conference follow the list, rows outside
 * it stay. Participant events are checked against a stored row, which has to exist before an event
 * can work on it. The helpers build models with the few fields the tests need and reduce stored
 * rows to maps and sorted ids that compare directly.
 */
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

using Manager = HVAudioConferenceBuzManager;

class HVAudioConferenceBuzManagerTest : public test::BusinessStoreFixture {
protected:
    static std::shared_ptr<HVModelAudioConference> conference(int64_t conId, int64_t groupId, int64_t status,
                                                              const std::string& title = "") {
        auto result = std::make_shared<HVModelAudioConference>();
        result->conId = conId;
        result->qunId = groupId;
        result->status = status;
        if (!title.empty()) result->title = title;
        return result;
    }

    static std::shared_ptr<HVModelAudioConferenceMember> participant(int64_t memberId, int64_t conId) {
        auto result = std::make_shared<HVModelAudioConferenceMember>();
        result->setMemberId(memberId);
        result->setConId(conId);
        result->setStatus(1);
        result->setMuteStatus(0);
        result->setHangs(0);
        result->setModerator(0);
        return result;
    }

    static std::map<int64_t, int64_t> statusByConference() {
        std::map<int64_t, int64_t> result;
        // A conference without a status shows up as -1, which no test stores, so it cannot pass
        // for status 0.
        for (const auto& stored : Manager::getConferenceList()) result[*stored->conId] = stored->status.value_or(-1);
        return result;
    }

    static std::vector<int64_t> participantIds(int64_t conId) {
        std::vector<int64_t> ids;
        for (const auto& stored : Manager::getConferenceMembersbyConId(conId)) ids.push_back(*stored->memberId());
        // Sorted because the tests compare which participants are stored, whatever order the store
        // returns them in.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Every write of the participant's row fails from now on.
    static void refuseWritesOfParticipant(int64_t memberId) {
        // The trigger matches one member id and aborts its insert, so a test can make a single
        // entry of an otherwise valid list fail.
        executeOnStore("create trigger refuse_participant before insert on audioConferenceMember when new.id=" +
                       std::to_string(memberId) + " begin select raise(abort, 'refused'); end");
    }
};

TEST_F(HVAudioConferenceBuzManagerTest, StoringOneGroupsListLeavesOtherGroupsConferencesAsTheyWere) {
    for (const auto& stored :
         {conference(1, 100, 1), conference(2, 100, 1), conference(3, 200, 1), conference(4, 200, 0)}) {
        ASSERT_TRUE(Manager::addConference(*stored));
    }

    // For group 100 the list names 1 and 5: conference 1 keeps status 1 and takes the new title, 5
    // is added, and 2, which is missing from the list, goes from status 1 to 2. Conferences 3 and
    // 4 belong to group 200 and are not touched.
    ASSERT_TRUE(Manager::updateConferenceList({conference(1, 100, 1, "still running"), conference(5, 100, 1)}, 100));

    EXPECT_EQ(statusByConference(), (std::map<int64_t, int64_t>{{1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}}));
    EXPECT_EQ(Manager::getConferenceById(1)->title, "still running");
    // Group 200 also holds conference 4 with status 0, so a count of 1 shows that the getter
    // filters by status as well as by group.
    EXPECT_EQ(Manager::getConferenceListInProgressByGroupId(200).size(), 1u);
}

TEST_F(HVAudioConferenceBuzManagerTest, AnEmptyListWithoutAGroupEndsEveryConference) {
    ASSERT_TRUE(Manager::addConference(*conference(1, 100, 1)));
    ASSERT_TRUE(Manager::addConference(*conference(2, 200, 1)));

    // Without a group the scope is the whole store, so the running conferences of both groups go
    // to status 2; their rows are kept, not deleted.
    EXPECT_TRUE(Manager::updateConferenceList({}, std::nullopt));

    EXPECT_EQ(statusByConference(), (std::map<int64_t, int64_t>{{1, 2}, {2, 2}}));
}

TEST_F(HVAudioConferenceBuzManagerTest, ParticipantsAndRecordsOfAConferenceBecomeExactlyTheList) {
    ASSERT_TRUE(Manager::addConferenceMembers({participant(1, 7), participant(2, 7), participant(3, 8)}));

    // Participant 1 is dropped, 2 stays and 4 is added. Participant 3 belongs to conference 8,
    // outside the scope, and has to survive.
    ASSERT_TRUE(Manager::updateConferenceMembers({participant(2, 7), participant(4, 7)}, 7));
    EXPECT_EQ(participantIds(7), (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(participantIds(8), (std::vector<int64_t>{3}));

    // Unlike an empty list of conferences, which only changes their status, an empty list of
    // participants removes the rows.
    ASSERT_TRUE(Manager::updateConferenceMembers({}, 7));
    EXPECT_TRUE(participantIds(7).empty());

    auto record = std::make_shared<HVModelAudioConferenceRecord>();
    record->recId = 11;
    record->conId = 7;
    record->memberId = 2;
    ASSERT_TRUE(Manager::addConferenceRecord(*record));
    // A copy under a new recId, so that record 11 is absent from the list and has to disappear
    // while 12 takes its place.
    auto replacement = std::make_shared<HVModelAudioConferenceRecord>(*record);
    replacement->recId = 12;
    replacement->memberId = 4;
    ASSERT_TRUE(Manager::updateConferenceRecordList({replacement}, 7));
    const auto records = Manager::getConferenceRecordListbyConId(7);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->recId, 12);
    EXPECT_FALSE(Manager::getConferenceRecordbyId(11));
}

TEST_F(HVAudioConferenceBuzManagerTest, AReplacementThatFailsKeepsTheStoredParticipants) {
    ASSERT_TRUE(Manager::addConferenceMembers({participant(1, 7), participant(2, 7)}));
    refuseWritesOfParticipant(9);

    // Participant 3 could be stored, but 9 is refused. The removal of 1 and 2 must be undone
    // together with any write of 3, or the conference would be left with half a list.
    EXPECT_FALSE(Manager::updateConferenceMembers({participant(3, 7), participant(9, 7)}, 7));

    EXPECT_EQ(participantIds(7), (std::vector<int64_t>{1, 2}));
}

TEST_F(HVAudioConferenceBuzManagerTest, ParticipantEventsChangeTheFieldTheirNameStandsFor) {
    struct Row {
        const char* event;
        int64_t status, muteStatus, hangs, moderator;
    };
    // The stored participant starts offline (1), unmuted, hands down, no moderator.
    const Row rows[] = {
        {"InviteCalling", 2, 0, 0, 0},  {"InviteSuccess", 1, 0, 0, 0},   {"InviteFailure", 4, 0, 0, 0},
        {"InviteCancel", 0, 0, 0, 0},   {"MemberEnter", 3, 0, 0, 0},     {"MemberEnterAgain", 3, 0, 0, 0},
        {"MemberLeave", 1, 0, 0, 0},    {"MemberKicked", 1, 0, 0, 0},    {"MemberTalking", 1, 0, 0, 0},
        {"MemberSilence", 1, 0, 0, 0},  {"MemberMuted", 1, 1, 0, 0},     {"MemberHandsUp", 1, 0, 1, 0},
        {"MemberAdmin", 1, 0, 0, 1},    {"SomethingElse", 1, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event);
        // Writes the starting values again before each event, so that no row depends on the one
        // before; on the first pass it also creates the participant.
        ASSERT_TRUE(Manager::updateConferenceMember(*participant(5, 7)));

        // Events that change nothing here, even the unknown "SomethingElse", still answer true,
        // because the participant exists.
        EXPECT_TRUE(Manager::conferenceMemberEvent(row.event, 5));

        const auto stored = Manager::getConferenceMemberById(5);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->status(), row.status);
        EXPECT_EQ(stored->muteStatus(), row.muteStatus);
        EXPECT_EQ(stored->hangs(), row.hangs);
        EXPECT_EQ(stored->moderator(), row.moderator);
    }
}

TEST_F(HVAudioConferenceBuzManagerTest, EventsThatUndoTheirOppositeSetTheFieldBack) {
    ASSERT_TRUE(Manager::updateConferenceMember(*participant(5, 7)));
    // Sets all three fields to 1 first; they start at 0, so without this step the checks at the
    // end would hold even if the undoing events did nothing.
    for (const char* event : {"MemberMuted", "MemberHandsUp", "MemberAdmin"}) {
        ASSERT_TRUE(Manager::conferenceMemberEvent(event, 5));
    }

    for (const char* event : {"MemberUnMuted", "MemberHandsDown", "MemberNotAdmin"}) {
        EXPECT_TRUE(Manager::conferenceMemberEvent(event, 5));
    }

    const auto stored = Manager::getConferenceMemberById(5);
    EXPECT_EQ(stored->muteStatus(), 0);
    EXPECT_EQ(stored->hangs(), 0);
    EXPECT_EQ(stored->moderator(), 0);
}

TEST_F(HVAudioConferenceBuzManagerTest, EventsThatCannotBeStoredAnswerNoAndWriteNothing) {
    ASSERT_TRUE(Manager::addConference(*conference(1, 100, 1)));

    // No participant 5 is stored: the event has to answer false and must not create a row for it.
    EXPECT_FALSE(Manager::conferenceMemberEvent("MemberEnter", 5));
    EXPECT_FALSE(Manager::getConferenceMemberById(5));
    for (const char* event : {"ConferenceStatus", "ConferenceDestroy", "ConferenceStopped"}) {
        // Conference 1 exists and 99 does not; both answer false, and conference 1 keeps its
        // status 1.
        EXPECT_FALSE(Manager::conferenceEvent(event, 1));
        EXPECT_FALSE(Manager::conferenceEvent(event, 99));
    }
    EXPECT_EQ(statusByConference(), (std::map<int64_t, int64_t>{{1, 1}}));
}

}  // namespace
}  // namespace quenta
