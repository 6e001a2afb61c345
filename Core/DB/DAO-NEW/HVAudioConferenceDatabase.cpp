/*
 * Stores audio conferences, their members and their call records in three tables and reads them
 * back as models. Reads pass one of three row mappers to queryFirst or queryList; writes run as a
 * single statement or, where several must hold together, in an HVStoreWrite::unit. Write results
 * end in throwConferenceErrorUnless, which turns a false into the exception of this class. Queries
 * about the user's own conferences and membership also need the login mobile, asked from the
 * source given to the constructor.
 */
#include "Core/DB/DAO-NEW/HVAudioConferenceDatabase.h"

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kConferenceException = "HVAudioConferenceDatabase exception";

// REPLACE removes a row with the same key and inserts a new one, so it serves for new and known
// conferences alike. The twenty-four columns are bound by position: this list and the arguments in
// replaceConference must keep the same order.
constexpr std::string_view kReplaceConference =
        "REPLACE into audioConference(id, conNo, title, status,type, qunId, payAccount, createTime, duration, elapse, "
        "memberCount, moderatorCount, startTime , volume, locked, recording, waitingMusic, autoInvite, "
        "creatorLoginName, memberPassword, moderatorPassword, accessNumber,memberDTMF,moderatorDTMF) values (?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?,?)";
constexpr std::string_view kEndAll = "UPDATE audioConference SET status = ?";
constexpr std::string_view kEndGroup = "UPDATE audioConference SET status = ? WHERE qunId = ?";

// Callers build the reason before the call, also when the write succeeded, because arguments are
// evaluated first; keep it cheap and free of side effects.
void throwConferenceErrorUnless(bool written, const std::string& reason) {
    if (!written) throw NamedException(kConferenceException, reason);
}

// Names the conference by its two ids alone. The model also carries passwords and an access
// number, and these stay out of the exception text.
std::string describeConference(const HVModelAudioConference& c) {
    return "HVModelAudioConference{conId=" + HVRowValues::describe(c.conId) +
           ", qunId=" + HVRowValues::describe(c.qunId) + "}";
}

bool replaceConference(SQLiteDatabase& db, const HVModelAudioConference& c) {
    return db.executeUpdate(kReplaceConference, c.conId, c.conNo, c.title, c.status, c.type, c.qunId, c.payAccount,
                            c.createTime, c.duration, c.elapse, c.memberCount, c.moderatorCount, c.startTime, c.volume,
                            c.locked, c.recording, c.waitingMusic, c.autoInvite, c.creatorLoginName, c.memberPassword,
                            c.moderatorPassword, c.accessNumber, c.memberDTMF, c.moderatorDTMF);
}

// Marks conferences as ended without deleting them. With group 7 it binds the ended status and 7
// to kEndGroup; without a group it ends the conferences of all groups. It takes the connection as
// a parameter so that it can run alone or as the first step of a larger unit.
bool endConferences(SQLiteDatabase& db, const Number& groupId) {
    return groupId ? db.executeUpdate(kEndGroup, HVAudioConferenceDatabase::kStatusEnded, *groupId)
                   : db.executeUpdate(kEndAll, HVAudioConferenceDatabase::kStatusEnded);
}
}  // namespace

// The login mobile is kept as a callable, not as a value, and is asked again at each query that
// needs it, so a change of login is noticed without a new database object.
HVAudioConferenceDatabase::HVAudioConferenceDatabase(std::shared_ptr<HVDatabaseQueue> dbQueue,
                                                     LoginMobileSource loginMobile)
    : HVRecordDatabase(std::move(dbQueue)), loginMobile_(std::move(loginMobile)) {}

// Builds the model from the current row, looking columns up by name, so the column order of
// "select *" does not matter. A column added to the REPLACE statement has to be added here as
// well, or its value is stored and not read back.
std::shared_ptr<HVModelAudioConference> HVAudioConferenceDatabase::getConferenceWithResultSet(
        const SQLiteResultSet& row) {
    auto c = std::make_shared<HVModelAudioConference>();
    c->conId = HVRowValues::number(row, "id");
    c->conNo = HVRowValues::text(row, "conNo");
    c->title = HVRowValues::text(row, "title");
    c->status = HVRowValues::number(row, "status");
    c->type = HVRowValues::number(row, "type");
    c->qunId = HVRowValues::number(row, "qunId");
    c->payAccount = HVRowValues::text(row, "payAccount");
    c->createTime = HVRowValues::number(row, "createTime");
    c->duration = HVRowValues::number(row, "duration");
    c->elapse = HVRowValues::number(row, "elapse");
    c->memberCount = HVRowValues::number(row, "memberCount");
    c->moderatorCount = HVRowValues::number(row, "moderatorCount");
    c->startTime = HVRowValues::number(row, "startTime");
    c->volume = HVRowValues::number(row, "volume");
    c->locked = HVRowValues::number(row, "locked");
    c->recording = HVRowValues::number(row, "recording");
    c->waitingMusic = HVRowValues::number(row, "waitingMusic");
    c->autoInvite = HVRowValues::number(row, "autoInvite");
    c->creatorLoginName = HVRowValues::text(row, "creatorLoginName");
    c->memberPassword = HVRowValues::text(row, "memberPassword");
    c->moderatorPassword = HVRowValues::text(row, "moderatorPassword");
    c->accessNumber = HVRowValues::text(row, "accessNumber");
    c->memberDTMF = HVRowValues::text(row, "memberDTMF");
    c->moderatorDTMF = HVRowValues::text(row, "moderatorDTMF");
    return c;
}

// Counterpart of updateConferenceMember: the fifteen columns written there are read back here
// through the member's setters.
std::shared_ptr<HVModelAudioConferenceMember> HVAudioConferenceDatabase::getConferenceMemberWithResultSet(
        const SQLiteResultSet& row) {
    auto m = std::make_shared<HVModelAudioConferenceMember>();
    m->setMemberId(HVRowValues::number(row, "id"));
    m->setConId(HVRowValues::number(row, "conId"));
    m->setConfNo(HVRowValues::text(row, "confNO"));
    m->setName(HVRowValues::text(row, "name"));
    m->setPhoneNumber(HVRowValues::text(row, "phoneNumber"));
    m->setOnlineDuration(HVRowValues::number(row, "onlineDuration"));
    m->setMuteStatus(HVRowValues::number(row, "muteStatus"));
    m->setSpeakDuration(HVRowValues::number(row, "speakDuration"));
    m->setModerator(HVRowValues::number(row, "moderator"));
    m->setInvite(HVRowValues::number(row, "invite"));
    m->setHangs(HVRowValues::number(row, "hangs"));
    m->setSound(HVRowValues::number(row, "sound"));
    m->setWaitingMusic(HVRowValues::number(row, "waitingMusic"));
    m->setStatus(HVRowValues::number(row, "status"));
    m->setCreateTime(HVRowValues::number(row, "createTime"));
    return m;
}

// The recId read here may be a number SQLite assigned, since updateConferenceRecord stores records
// for which the service gave no id.
std::shared_ptr<HVModelAudioConferenceRecord> HVAudioConferenceDatabase::getConferenceRecordWithResultSet(
        const SQLiteResultSet& row) {
    auto r = std::make_shared<HVModelAudioConferenceRecord>();
    r->recId = HVRowValues::number(row, "id");
    r->conId = HVRowValues::number(row, "conId");
    r->conNo = HVRowValues::text(row, "conNO");
    r->memberId = HVRowValues::number(row, "memberId");
    r->name = HVRowValues::text(row, "name");
    r->phoneNumber = HVRowValues::text(row, "phoneNumber");
    r->startTime = HVRowValues::number(row, "startTime");
    r->endTime = HVRowValues::number(row, "endTime");
    r->duration = HVRowValues::number(row, "duration");
    r->durationMinute = HVRowValues::number(row, "durationMinute");
    r->amount = HVRowValues::number(row, "amount");
    return r;
}

std::shared_ptr<HVModelAudioConference> HVAudioConferenceDatabase::getConferenceById(const Number& conId) const {
    return queryFirst(getConferenceWithResultSet, "select * from audioConference where id=?", conId);
}

HVAudioConferenceDatabase::Conferences HVAudioConferenceDatabase::getConferenceList() const {
    return queryList(getConferenceWithResultSet, "select * from audioConference");
}

HVAudioConferenceDatabase::Conferences HVAudioConferenceDatabase::getConferenceListByGroupId(
        const Number& groupId) const {
    // Without a group the question widens to all conferences. Binding NULL instead would find
    // nothing, because in SQL "qunId = NULL" is not true for any row.
    if (!groupId) return getConferenceList();
    return queryList(getConferenceWithResultSet, "select * from audioConference where qunId = ?", *groupId);
}

HVAudioConferenceDatabase::Conferences HVAudioConferenceDatabase::getConferenceListInProgress() const {
    return queryList(getConferenceWithResultSet, "select * from audioConference where status = ?", kStatusRunning);
}

HVAudioConferenceDatabase::Conferences HVAudioConferenceDatabase::getConferenceListInProgressByGroupId(
        const Number& groupId) const {
    // Same widening as in getConferenceListByGroupId, here limited to running conferences.
    if (!groupId) return getConferenceListInProgress();
    return queryList(getConferenceWithResultSet, "select * from audioConference where qunId = ? and status = ?",
                     *groupId, kStatusRunning);
}

// Pages through the user's own conferences from the highest id down. With ids 9, 8, 7, 5 and 3 and
// a count of 2, the first call without lastConId gives 9 and 8, and the next with lastConId 8
// gives 7 and 5. The comparison is strict, so the last conference of one page is not repeated on
// the next. Paging by id instead of by offset keeps later pages steady when new conferences arrive
// with higher ids.
HVAudioConferenceDatabase::Conferences HVAudioConferenceDatabase::getSelfConferenceListByLastConId(
        const Number& lastConId, uint32_t count) const {
    // The source may be empty, and calling an empty std::function throws; it is treated like a
    // missing login.
    const std::string mobile = loginMobile_ ? loginMobile_() : std::string();
    // Without a mobile there is no "self", and a query with an empty name could match conferences
    // stored with an empty creator.
    if (mobile.empty()) return {};
    if (lastConId) {
        return queryList(getConferenceWithResultSet,
                         "select * from audioConference where creatorLoginName = ? and id < ? order by id DESC limit ?",
                         mobile, *lastConId, count);
    }
    return queryList(getConferenceWithResultSet,
                     "select * from audioConference where creatorLoginName = ? order by id DESC limit ?", mobile,
                     count);
}

std::shared_ptr<HVModelAudioConferenceMember> HVAudioConferenceDatabase::getConferenceMemberById(
        const Number& memberId) const {
    return queryFirst(getConferenceMemberWithResultSet, "select * from audioConferenceMember where id=?", memberId);
}

// Finds the user among the members of a conference by phone number. The numbers are compared as
// text, so the login mobile must be written exactly as in the member row.
std::shared_ptr<HVModelAudioConferenceMember> HVAudioConferenceDatabase::getSelfConferenceMemberByConId(
        const Number& conId) const {
    const std::string mobile = loginMobile_ ? loginMobile_() : std::string();
    // Null here means that nobody is logged in; the table has not been asked.
    if (mobile.empty()) return nullptr;
    return queryFirst(getConferenceMemberWithResultSet,
                      "select * from audioConferenceMember where conId=? and phoneNumber=?", conId, mobile);
}

// The members come in no promised order, as the query does not sort.
HVAudioConferenceDatabase::Members HVAudioConferenceDatabase::getConferenceMembersbyConId(const Number& conId) const {
    return queryList(getConferenceMemberWithResultSet, "select * from audioConferenceMember where conId=?", conId);
}

std::shared_ptr<HVModelAudioConferenceRecord> HVAudioConferenceDatabase::getConferenceRecordById(
        const Number& recId) const {
    return queryFirst(getConferenceRecordWithResultSet, "select * from audioConferenceRecord where id=?", recId);
}

HVAudioConferenceDatabase::Records HVAudioConferenceDatabase::getConferenceRecordListByConId(
        const Number& conId) const {
    return queryList(getConferenceRecordWithResultSet, "select * from audioConferenceRecord where conId = ?", conId);
}

void HVAudioConferenceDatabase::updateConference(const HVModelAudioConference& conference) const {
    // A single statement is atomic in SQLite by itself, so this needs no HVStoreWrite::unit,
    // unlike updateConferenceList.
    throwConferenceErrorUnless(updateDatabase([&](SQLiteDatabase& db) { return replaceConference(db, conference); }),
                "updateConference:" + describeConference(conference));
}

void HVAudioConferenceDatabase::removeConference(const Number& conId) const {
    // The statement names the conference table alone; members and records have removal methods of
    // their own, which take the same conId.
    throwConferenceErrorUnless(executeUpdate("DELETE FROM audioConference WHERE id = ?", conId),
                "removeConference:" + HVRowValues::describe(conId));
}

// Despite its name it deletes nothing: the rows stay with the ended status and still appear in
// getConferenceList, but no longer among the conferences in progress.
void HVAudioConferenceDatabase::destroyAllConference(const Number& groupId) const {
    throwConferenceErrorUnless(updateDatabase([&](SQLiteDatabase& db) { return endConferences(db, groupId); }),
                "destroyAllConference");
}

// Brings the stored conferences in line with a list: first all in scope are ended, then the listed
// ones are written with the status they carry. If group 7 has 1 and 2 running and the list holds 2
// and 3, then 1 stays ended, 2 takes its status from the list and 3 is added. A conference missing
// from the list is thus kept as ended, not removed.
void HVAudioConferenceDatabase::updateConferenceList(const Conferences& conferences, const Number& groupId) const {
    // Filled inside the unit and read after it, so the exception can name the step that failed. It
    // stays unset when the unit fails without a failing step, and the general text is used then.
    std::optional<std::string> failedStep;
    const bool written = HVStoreWrite::unit(dbQueue(), [&](SQLiteDatabase& db) {
        // Must come before the replacements; afterwards it would also end the conferences just
        // written as running.
        if (!endConferences(db, groupId)) {
            failedStep = "destroyAllConference";
            return false;
        }
        for (const auto& conference : conferences) {
            // Null entries are skipped and do not fail the unit.
            if (conference && !replaceConference(db, *conference)) {
                failedStep = "updateConference:" + describeConference(*conference);
                return false;
            }
        }
        return true;
    });
    throwConferenceErrorUnless(written, failedStep.value_or("updateConferenceList"));
}

// Writes the whole member row. REPLACE does not merge with the stored row, so a field left unset
// in the model does not keep its earlier value; pass a complete member, not just the changed
// fields.
void HVAudioConferenceDatabase::updateConferenceMember(const HVModelAudioConferenceMember& m) const {
    throwConferenceErrorUnless(executeUpdate("REPLACE into audioConferenceMember(id, conId, confNo, name, phoneNumber, "
                              "onlineDuration, muteStatus, speakDuration, moderator, invite, hangs, sound,  "
                              "waitingMusic, status, createTime) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              m.memberId(), m.conId(), m.confNo(), m.name(), m.phoneNumber(), m.onlineDuration(),
                              m.muteStatus(), m.speakDuration(), m.moderator(), m.invite(), m.hangs(), m.sound(),
                              m.waitingMusic(), m.status(), m.createTime()),
                "updateConferenceMember:HVModelAudioConferenceMember{memberId=" + HVRowValues::describe(m.memberId()) +
                        ", conId=" + HVRowValues::describe(m.conId()) + "}");
}

// Changes the status unless it is already 0 or 1: a member at 2 gets the new status, one at 1
// keeps what it has. The coalesce is needed for rows without a status, because NULL NOT IN (0, 1)
// is not true in SQL and would leave them out; as -1 they pass the test. When the condition holds
// for no row the statement changes nothing, which is no SQL error.
void HVAudioConferenceDatabase::updateStatusOfMemberOnLine(const Number& memberId, int64_t status) const {
    throwConferenceErrorUnless(
            executeUpdate("UPDATE audioConferenceMember SET status = ? WHERE id = ? AND coalesce(status, -1) NOT IN (0, 1)",
                          status, memberId),
            "updateStatusOfMemberOnLine:" + HVRowValues::describe(memberId));
}

void HVAudioConferenceDatabase::removeConferenceMember(const Number& memberId) const {
    throwConferenceErrorUnless(executeUpdate("DELETE FROM audioConferenceMember WHERE id = ?", memberId),
                "removeConferenceMember:" + HVRowValues::describe(memberId));
}

// Works by conference, not by member id, and empties the member list of that conference in one
// statement.
void HVAudioConferenceDatabase::removeConferenceMembersByConId(const Number& conId) const {
    throwConferenceErrorUnless(executeUpdate("DELETE FROM audioConferenceMember WHERE conId = ?", conId),
                "removeConferenceMember:" + HVRowValues::describe(conId));
}

// Keeps one record for a pair of conference and member, whatever row id the earlier one had. A
// recId of 42 is used as row id, while 0 or an unset one becomes NULL.
void HVAudioConferenceDatabase::updateConferenceRecord(const HVModelAudioConferenceRecord& r) const {
    // The service's id when it gives one; otherwise SQLite gives the row an id of its own.
    const Number rowId = r.recId.value_or(0) != 0 ? r.recId : std::nullopt;
    // The delete and the insert belong in one unit: if the insert failed on its own, the earlier
    // record would already be lost.
    const bool written = HVStoreWrite::unit(dbQueue(), [&](SQLiteDatabase& db) {
        // REPLACE alone is not enough, as it looks at the key. A record stored without an id may
        // sit in row 1; when it returns with recId 42, both rows would remain. IS is used because
        // it treats two NULLs as equal, where = would miss an earlier record without a conference
        // or member id.
        return db.executeUpdate("DELETE FROM audioConferenceRecord WHERE conId IS ? AND memberId IS ?", r.conId,
                                r.memberId) &&
               db.executeUpdate("REPLACE into audioConferenceRecord(id, conId, conNo, name, memberId, phoneNumber, "
                                "startTime, endTime, duration, durationMinute, amount) values (?, ?, ?, ?, ?, ?, ?, "
                                "?, ? ,? ,?)",
                                rowId, r.conId, r.conNo, r.name, r.memberId, r.phoneNumber, r.startTime, r.endTime,
                                r.duration, r.durationMinute, r.amount);
    });
    throwConferenceErrorUnless(written, "updateConferenceRecord:HVModelAudioConferenceRecord{recId=" +
                                 HVRowValues::describe(r.recId) + ", conId=" + HVRowValues::describe(r.conId) +
                                 ", memberId=" + HVRowValues::describe(r.memberId) + "}");
}

// Takes the row id, which for a record without a service id is the one SQLite assigned; read the
// record first to learn it.
void HVAudioConferenceDatabase::removeConferenceRecord(const Number& recId) const {
    throwConferenceErrorUnless(executeUpdate("DELETE FROM audioConferenceRecord WHERE id = ?", recId),
                "removeConferenceRecord:" + HVRowValues::describe(recId));
}

// Removes the records of all members of the conference, while removeConferenceRecord takes away a
// single one.
void HVAudioConferenceDatabase::removeConferenceRecordByConId(const Number& conId) const {
    throwConferenceErrorUnless(executeUpdate("DELETE FROM audioConferenceRecord WHERE conId = ?", conId),
                "removeConferenceRecordByConId:" + HVRowValues::describe(conId));
}

}  // namespace quenta
