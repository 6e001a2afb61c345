/*
 * Tests the store of audio conferences, their participants and their call records: whole-row
 * replacement, filtered and paged lists, ending of conferences missing from a fresh list, and
 * behaviour on failed writes. Helpers build filled models, the fixture owns a store on the test
 * queue, and each test writes through the store and reads back through it. The signed-in number is
 * handed to the store as a callback, so a test can change it between calls. Failures come from
 * triggers or refused writes and are expected as named exceptions that leave earlier data as it
 * was.
 */
#include "Core/DB/DAO-NEW/HVAudioConferenceDatabase.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NamedException.h"
#include "tests/Core/DB/DAO-NEW/StoreTestFile.h"

namespace quenta {
namespace {

// Values vary with the id so that rows can be told apart: id 1 gets number "881" and creation time
// 1700000000001.
std::shared_ptr<HVModelAudioConference> conference(int64_t id, int64_t groupId, int64_t status,
                                                   const std::string& creator = "13800000001") {
    auto c = std::make_shared<HVModelAudioConference>();
    c->conId = id;
    c->qunId = groupId;
    c->status = status;
    c->creatorLoginName = creator;
    c->conNo = "88" + std::to_string(id);
    c->title = "weekly";
    c->createTime = 1'700'000'000'000 + id;
    c->memberCount = 4;
    c->locked = 1;
    c->memberDTMF = "1#";
    c->moderatorDTMF = "2#";
    return c;
}

HVModelAudioConferenceMember participant(int64_t id, int64_t conId, const std::string& phone) {
    HVModelAudioConferenceMember m;
    m.setMemberId(id);
    m.setConId(conId);
    m.setConfNo("880");
    m.setName("name " + phone);
    m.setPhoneNumber(phone);
    m.setMuteStatus(1);
    m.setStatus(3);
    // Larger than a 32-bit integer can hold, so a narrowed column read would show.
    m.setSpeakDuration(5'000'000'000);
    return m;
}

class HVAudioConferenceDatabaseTest : public test::StoreTest {
protected:
    // Keeps the order of the list, so the tests compare order and content at once.
    std::vector<int64_t> ids(const HVAudioConferenceDatabase::Conferences& list) {
        std::vector<int64_t> result;
        for (const auto& c : list) result.push_back(*c->conId);
        return result;
    }
    // The conference must exist, because the result of the lookup is dereferenced unchecked.
    int64_t statusOf(int64_t id) { return *store.getConferenceById(id)->status; }

    // Declared before the store, so it is constructed first and outlives the store whose callback
    // reads it.
    std::string loginMobile = "13800000001";
    // The callback captures the fixture and not a copy of the number, so a change to loginMobile
    // takes effect at the next call.
    HVAudioConferenceDatabase store{queue, [this] { return loginMobile; }};
};

TEST_F(HVAudioConferenceDatabaseTest, AWriteReplacesTheWholeRow) {
    store.updateConference(*conference(1, 10, 1));
    const auto stored = store.getConferenceById(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->conNo, "881");
    EXPECT_EQ(stored->locked, 1);
    EXPECT_EQ(stored->memberDTMF, "1#");
    EXPECT_EQ(stored->moderatorDTMF, "2#");
    EXPECT_EQ(stored->createTime, 1'700'000'000'001);

    // Only the id and title are set. The write does not merge with the stored row: the number
    // becomes absent and the status and group read as 0, so a caller has to pass a complete model.
    HVModelAudioConference sparse;
    sparse.conId = 1;
    sparse.title = "renamed";
    store.updateConference(sparse);
    const auto replaced = store.getConferenceById(1);
    EXPECT_EQ(replaced->title, "renamed");
    EXPECT_EQ(replaced->conNo, std::nullopt);
    EXPECT_EQ(replaced->status, 0);
    EXPECT_EQ(replaced->qunId, 0);
    // The second write reused id 1, so there is still one row.
    EXPECT_EQ(store.getConferenceList().size(), 1u);
    store.removeConference(1);
    EXPECT_FALSE(store.getConferenceById(1));
    store.removeConference(1);  // nothing to delete is no failure
}

TEST_F(HVAudioConferenceDatabaseTest, ListsByGroupAndInProgress) {
    // Creates conferences 10 to 13 with statuses 0 to 3 in group 1. Of these statuses only 1
    // counts as in progress.
    for (int64_t status : {0, 1, 2, 3}) store.updateConference(*conference(10 + status, 1, status));
    store.updateConference(*conference(20, 2, 1));

    EXPECT_EQ(ids(store.getConferenceListInProgressByGroupId(1)), std::vector<int64_t>{11});
    EXPECT_EQ(ids(store.getConferenceListInProgress()), (std::vector<int64_t>{11, 20}));
    // No group id means every group, so conference 20 of group 2 is included.
    EXPECT_EQ(ids(store.getConferenceListInProgressByGroupId(std::nullopt)), (std::vector<int64_t>{11, 20}));
    EXPECT_EQ(store.getConferenceListByGroupId(1).size(), 4u);
    EXPECT_EQ(store.getConferenceListByGroupId(std::nullopt).size(), 5u);
}

TEST_F(HVAudioConferenceDatabaseTest, OwnConferencesComeInPagesHighestIdFirst) {
    for (int64_t id = 1; id <= 50; ++id) store.updateConference(*conference(id, 1, 2));
    // Created by another number. Its id is the highest, so it would lead the first page if the
    // creator were not checked.
    store.updateConference(*conference(100, 1, 2, "13900000000"));

    // No last id starts at the top: 24 rows from 50 down to 27.
    const auto first = store.getSelfConferenceListByLastConId(std::nullopt, 24);
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first.front()->conId, 50);
    EXPECT_EQ(first.back()->conId, 27);
    // The last id is exclusive. Passing 27, the end of the first page, continues at 26 without
    // repeating a row.
    const auto second = store.getSelfConferenceListByLastConId(27, 24);
    ASSERT_EQ(second.size(), 24u);
    EXPECT_EQ(second.front()->conId, 26);
    // Only 2 and 1 lie below 3, so the last page is short.
    EXPECT_EQ(store.getSelfConferenceListByLastConId(3, 24).size(), 2u);
    EXPECT_TRUE(store.getSelfConferenceListByLastConId(1, 24).empty());

    // The participant carries the signed-in number, which is how the store finds the user's own
    // entry in conference 50.
    store.updateConferenceMember(participant(7, 50, "13800000001"));
    EXPECT_EQ(store.getSelfConferenceMemberByConId(50)->memberId(), 7);
    loginMobile.clear();  // nobody signed in
    EXPECT_TRUE(store.getSelfConferenceListByLastConId(std::nullopt, 24).empty());
    EXPECT_FALSE(store.getSelfConferenceMemberByConId(50));
}

TEST_F(HVAudioConferenceDatabaseTest, AFreshListEndsOnlyTheConferencesOfItsGroup) {
    store.updateConference(*conference(1, 1, 1));
    store.updateConference(*conference(2, 1, 1));
    store.updateConference(*conference(3, 2, 1));

    // The list is taken as complete for group 1. Conferences it contains keep the status it gives
    // them, here 3 for conference 2, and new ones are added.
    store.updateConferenceList({conference(2, 1, 3), conference(4, 1, 1)}, 1);
    EXPECT_EQ(statusOf(1), 2);  // left out of the group's list: ended
    EXPECT_EQ(statusOf(2), 3);
    EXPECT_EQ(statusOf(4), 1);
    EXPECT_EQ(statusOf(3), 1);  // another group's conference keeps running

    store.destroyAllConference(2);
    EXPECT_EQ(statusOf(3), 2);
    EXPECT_EQ(statusOf(4), 1);
    store.updateConferenceList({}, std::nullopt);  // the list of every group, empty
    // Conference 2 had status 3 and is moved to 2 as well, so ending is not limited to conferences
    // in progress.
    for (int64_t id : {1, 2, 3, 4}) EXPECT_EQ(statusOf(id), 2);
}

TEST_F(HVAudioConferenceDatabaseTest, ParticipantsAndRecordsByConference) {
    store.updateConferenceMember(participant(1, 10, "13800000002"));
    store.updateConferenceMember(participant(2, 10, "13800000003"));
    store.updateConferenceMember(participant(3, 11, "13800000002"));
    // Same participant id as the first, so the write replaces that row and conference 10 still has
    // two participants.
    HVModelAudioConferenceMember changed = participant(1, 10, "13800000002");
    changed.setStatus(5);
    store.updateConferenceMember(changed);

    const auto stored = store.getConferenceMemberById(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status(), 5);
    EXPECT_EQ(stored->confNo(), "880");
    EXPECT_EQ(stored->speakDuration(), 5'000'000'000);
    EXPECT_EQ(store.getConferenceMembersbyConId(10).size(), 2u);
    store.removeConferenceMembersByConId(10);
    store.removeConferenceMembersByConId(99);  // none to remove
    EXPECT_TRUE(store.getConferenceMembersbyConId(10).empty());
    // Participant 3 belongs to conference 11 and was not touched by the removal for conference 10.
    store.removeConferenceMember(3);
    EXPECT_FALSE(store.getConferenceMemberById(3));

    HVModelAudioConferenceRecord record;
    record.recId = 1011;
    record.conId = 10;
    record.conNo = "880";
    record.memberId = 11;
    record.durationMinute = 3;
    record.amount = 60;
    store.updateConferenceRecord(record);
    // Writing the same record id again updates the amount from 60 to 90 and adds no second row.
    record.amount = 90;
    store.updateConferenceRecord(record);
    const auto storedRecord = store.getConferenceRecordById(1011);
    ASSERT_TRUE(storedRecord);
    EXPECT_EQ(storedRecord->amount, 90);
    EXPECT_EQ(storedRecord->conNo, "880");
    EXPECT_EQ(store.getConferenceRecordListByConId(10).size(), 1u);
    store.removeConferenceRecordByConId(10);
    EXPECT_TRUE(store.getConferenceRecordListByConId(10).empty());
    // Stored again because the removal by conference has just deleted it, and the removal by
    // record id needs a row.
    store.updateConferenceRecord(record);
    store.removeConferenceRecord(1011);
    EXPECT_FALSE(store.getConferenceRecordById(1011));
}

TEST_F(HVAudioConferenceDatabaseTest, CallRecordsOfPairsWithTheSameDigitsAreKeptApart) {
    // One record body as JSON, with the conference it belongs to and the amount expected after
    // reading it back.
    struct Call {
        const char* body;
        int64_t conId;
        int64_t amount;
    };
    // 12 with 345 and 123 with 45 read the same when their digits are joined; records without an id
    // from the service (absent or 0) are known by their pair alone.
    const Call calls[] = {
            {R"({"conId": 12, "memberId": 345, "name": "a", "durationMinute": 3, "amount": 60})", 12, 60},
            {R"({"conId": 123, "memberId": 45, "name": "b", "durationMinute": 1, "amount": 20})", 123, 20},
            {R"({"id": 0, "conId": 1, "memberId": 2345, "name": "c", "durationMinute": 2, "amount": 40})", 1, 40},
    };
    // All records are stored before any is read. The third pair, 1 and 2345, also joins to 12345,
    // so a key made of joined digits would leave one row instead of three.
    for (const Call& call : calls) {
        HVModelAudioConferenceRecord record;
        record.parseJsonData(nlohmann::json::parse(call.body));
        store.updateConferenceRecord(record);
    }
    for (const Call& call : calls) {
        const auto records = store.getConferenceRecordListByConId(call.conId);
        ASSERT_EQ(records.size(), 1u) << call.body;
        EXPECT_EQ(records[0]->amount, call.amount);
        // Whatever id the store or model gave a record that came without one, it has to find the
        // record again.
        EXPECT_TRUE(store.getConferenceRecordById(records[0]->recId));
    }

    // The same pair again replaces its record, with or without the service's id.
    HVModelAudioConferenceRecord again;
    again.parseJsonData(nlohmann::json::parse(R"({"conId": 12, "memberId": 345, "amount": 90})"));
    store.updateConferenceRecord(again);
    // The row for pair 12 and 345 was stored without this id. It must be found by its pair and
    // take over id 500, not stay beside a second row.
    again.recId = 500;
    again.amount = 95;
    store.updateConferenceRecord(again);
    const auto records = store.getConferenceRecordListByConId(12);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->recId, 500);
    EXPECT_EQ(records[0]->amount, 95);
    // The later body has no name, so the earlier "a" is gone: records are replaced whole too.
    EXPECT_EQ(records[0]->name, std::nullopt);
    // Two more writes for a known pair leave one row for each of the three pairs.
    EXPECT_EQ(integer("select count(*) from audioConferenceRecord"), 3);
}

TEST_F(HVAudioConferenceDatabaseTest, AConferenceListThatFailsToStoreChangesNothing) {
    store.updateConference(*conference(1, 1, 1));
    store.updateConference(*conference(2, 2, 1));
    // Refuses id 99 alone, so the list below fails on its second entry while its first, conference
    // 3, could be stored.
    execute("create trigger refuse_conference_99 before insert on audioConference when new.id = 99 "
            "begin select raise(abort, 'refused'); end");
    try {
        store.updateConferenceList({conference(3, 1, 1), conference(99, 1, 1)}, 1);
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVAudioConferenceDatabase exception");
        // Searching backwards from position 0 tests for a prefix, so the reason may go on with
        // details after the colon.
        EXPECT_EQ(e.reason().rfind("updateConference:", 0), 0u) << e.reason();
    }
    EXPECT_EQ(statusOf(1), 1);  // not ended by a list that was not stored
    EXPECT_FALSE(store.getConferenceById(3));

    // Inside a transaction of the caller the list is a part that fails alone.
    queue->inTransaction([&](SQLiteDatabase&, bool&) {
        // Written in the caller's transaction before the list fails, and expected to survive it:
        // only the work of the list is undone.
        store.updateConference(*conference(4, 2, 1));
        // The exception is caught inside the block, so the outer transaction can still complete.
        EXPECT_THROW(store.updateConferenceList({conference(99, 2, 1)}, 2), NamedException);
    });
    // Conference 2 was absent from the failed list and would read 2 if its ending had been kept.
    EXPECT_EQ(statusOf(2), 1);
    EXPECT_EQ(statusOf(4), 1);
}

TEST_F(HVAudioConferenceDatabaseTest, AFailedWriteThrowsTheNamedException) {
    // Stored before writes are refused, so there is a row whose status can prove that nothing
    // changed.
    store.updateConference(*conference(1, 1, 1));
    refuseWrites("audioConference");
    try {
        store.updateConference(*conference(1, 1, 2));
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVAudioConferenceDatabase exception");
        EXPECT_EQ(e.reason().rfind("updateConference:", 0), 0u) << e.reason();
    }
    try {
        store.destroyAllConference(std::nullopt);
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        // Compared in full: unlike updateConference, this method gives its bare name as the
        // reason.
        EXPECT_EQ(e.reason(), "destroyAllConference");
    }
    EXPECT_EQ(statusOf(1), 1);
}

}  // namespace
}  // namespace quenta
