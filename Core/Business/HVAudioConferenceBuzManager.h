#pragma once

#include <string>

#include "Core/DB/DAO-NEW/HVAudioConferenceDatabase.h"

namespace quenta {

// The telephone conferences, their participants and call records as the conference screens and
// requests read and write them. Every write is one transaction of the user's main file and answers
// whether it was kept; nothing is cached and nothing announced here.
class HVAudioConferenceBuzManager {
public:
    using Conference = std::shared_ptr<HVModelAudioConference>;
    using Conferences = HVAudioConferenceDatabase::Conferences;
    using Member = std::shared_ptr<HVModelAudioConferenceMember>;
    using Members = HVAudioConferenceDatabase::Members;
    using Record = std::shared_ptr<HVModelAudioConferenceRecord>;
    using Records = HVAudioConferenceDatabase::Records;

    HVAudioConferenceBuzManager() = delete;

    // Reads -------------------------------------------------------------------------------------
    static Conference getConferenceById(const Number& conId);
    static Conferences getConferenceList();
    static Conferences getConferenceListByGroupId(const Number& groupId);
    static Conferences getConferenceListInProgress();
    static Conferences getConferenceListInProgressByGroupId(const Number& groupId);
    static Conferences getSelfConferenceListByLastConId(const Number& lastConId, uint32_t count);
    static Member getConferenceMemberById(const Number& memberId);
    static Member getSelfConferenceMemberByConId(const Number& conId);
    static Members getConferenceMembersbyConId(const Number& conId);
    static Record getConferenceRecordbyId(const Number& recId);
    static Records getConferenceRecordListbyConId(const Number& conId);

    // Writes: true when their transaction was kept ----------------------------------------------
    static bool updateConference(const HVModelAudioConference& conference);
    static bool addConference(const HVModelAudioConference& conference);
    // The group's stored conferences (every group's when `groupId` is absent) end, then the list is
    // written; conferences of other groups are left as they are.
    static bool updateConferenceList(const Conferences& conferences, const Number& groupId);
    // Writes each conference of a page whole; the stored conferences it leaves out keep their
    // status (a page is no complete list: running conferences of other groups stay running).
    static bool updateConferencePage(const Conferences& conferences);
    static bool removeConference(const Number& conId);
    static bool updateConferenceMember(const HVModelAudioConferenceMember& member);
    // The stored member gets the status unless it is off line already (a member who left stays so,
    // whatever answer comes after the event of its leaving); true also when no member is stored.
    static bool updateStatusOfMemberOnLine(const Number& memberId, int64_t status);
    // The conference's participants become exactly the list.
    static bool updateConferenceMembers(const Members& members, const Number& conId);
    static bool addConferenceMembers(const Members& members);
    static bool removeConferenceMember(const Number& memberId);
    static bool removeConferenceMembersByConId(const Number& conId);
    // The conference's call records become exactly the list.
    static bool updateConferenceRecordList(const Records& records, const Number& conId);
    static bool updateConferenceRecord(const HVModelAudioConferenceRecord& record);
    static bool addConferenceRecord(const HVModelAudioConferenceRecord& record);
    static bool removeConferenceRecord(const Number& recId);

    // Events of the service ---------------------------------------------------------------------
    // No conference event changes anything stored: always false, so the caller fetches the
    // conference again.
    static bool conferenceEvent(const std::string& eventName, const Number& conId);
    // Applies the participant event whose name the given one begins with to the stored participant
    // and writes it back; false when the participant is not stored or the write was undone.
    static bool conferenceMemberEvent(const std::string& eventName, const Number& memberId);

private:
    static HVAudioConferenceDatabase database();
    // Stores each member given (nil entries left out), inside the caller's unit.
    static void storeMembers(const Members& members);
};

}  // namespace quenta
