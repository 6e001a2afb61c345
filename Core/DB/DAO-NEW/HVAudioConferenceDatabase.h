#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/DB/DAO-NEW/HVRecordDatabase.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"

namespace quenta {

// The telephone conferences the user can see, with their participants and call records: tables
// `audioConference`, `audioConferenceMember` and `audioConferenceRecord` of the main file. A
// conference and a participant are keyed by the service's id, a call record by its conference and
// participant. A write replaces the whole row (an absent field is stored as NULL); a failed write
// throws NamedException("HVAudioConferenceDatabase exception").
class HVAudioConferenceDatabase : public HVRecordDatabase {
public:
    static constexpr int64_t kStatusRunning = 1;
    static constexpr int64_t kStatusEnded = 2;
    using Conferences = std::vector<std::shared_ptr<HVModelAudioConference>>;
    using Members = std::vector<std::shared_ptr<HVModelAudioConferenceMember>>;
    using Records = std::vector<std::shared_ptr<HVModelAudioConferenceRecord>>;
    // Answers the signed-in user's login mobile number, empty when nobody is signed in.
    using LoginMobileSource = std::function<std::string()>;

    HVAudioConferenceDatabase(std::shared_ptr<HVDatabaseQueue> dbQueue, LoginMobileSource loginMobile);

    static std::shared_ptr<HVModelAudioConference> getConferenceWithResultSet(const SQLiteResultSet& row);
    static std::shared_ptr<HVModelAudioConferenceMember> getConferenceMemberWithResultSet(const SQLiteResultSet& row);
    static std::shared_ptr<HVModelAudioConferenceRecord> getConferenceRecordWithResultSet(const SQLiteResultSet& row);

    std::shared_ptr<HVModelAudioConference> getConferenceById(const Number& conId) const;
    Conferences getConferenceList() const;
    // The group's conferences; every conference without a group id.
    Conferences getConferenceListByGroupId(const Number& groupId) const;
    // Conferences running (status 1); of one group when a group id is given.
    Conferences getConferenceListInProgress() const;
    Conferences getConferenceListInProgressByGroupId(const Number& groupId) const;
    // Up to `count` of the conferences the user created, highest id first, all below `lastConId`
    // when it is given. Empty when nobody is signed in.
    Conferences getSelfConferenceListByLastConId(const Number& lastConId, uint32_t count) const;

    std::shared_ptr<HVModelAudioConferenceMember> getConferenceMemberById(const Number& memberId) const;
    // The user's own participant row of the conference; none when nobody is signed in.
    std::shared_ptr<HVModelAudioConferenceMember> getSelfConferenceMemberByConId(const Number& conId) const;
    Members getConferenceMembersbyConId(const Number& conId) const;

    std::shared_ptr<HVModelAudioConferenceRecord> getConferenceRecordById(const Number& recId) const;
    Records getConferenceRecordListByConId(const Number& conId) const;

    void updateConference(const HVModelAudioConference& conference) const;
    void removeConference(const Number& conId) const;
    // Marks the stored conferences ended (status 2): those of the group, or every one without a
    // group id.
    void destroyAllConference(const Number& groupId) const;
    // Stores a fresh conference list of the service, as one unit: the stored conferences of the
    // group it is for (of every group when `groupId` is absent) are marked ended, then each
    // conference of the list is written whole. Conferences of other groups keep their status. When
    // a step fails nothing is changed, and the step's exception is thrown.
    void updateConferenceList(const Conferences& conferences, const Number& groupId) const;

    void updateConferenceMember(const HVModelAudioConferenceMember& member) const;
    // Gives the stored member the status unless it is off line (status 0 or 1), in one statement:
    // a member who already left, or one not stored, keeps what it has.
    void updateStatusOfMemberOnLine(const Number& memberId, int64_t status) const;
    void removeConferenceMember(const Number& memberId) const;
    void removeConferenceMembersByConId(const Number& conId) const;

    // Replaces the stored record of the same conference and participant, and the row of the same
    // id when the record has the service's id (not absent or 0); without one the row gets an id of
    // its own.
    void updateConferenceRecord(const HVModelAudioConferenceRecord& record) const;
    void removeConferenceRecord(const Number& recId) const;
    void removeConferenceRecordByConId(const Number& conId) const;

private:
    LoginMobileSource loginMobile_;
};

}  // namespace quenta
