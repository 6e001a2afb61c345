/*
 * Gives access to stored audio conferences, their members and their records. Reads pass straight
 * to the database, and writes run inside HVBuzTransaction and return its result. Lists of members
 * or records can be replaced as a whole, by clearing the conference's rows and writing the new
 * ones in the same transaction. Member events take a longer path: the member is loaded, changed
 * according to a table of event names, and written back.
 */
#include "Core/Business/HVAudioConferenceBuzManager.h"

#include <array>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
using Change = void (*)(HVModelAudioConferenceMember&);

// Pairs the beginning of an event name with the change it makes to a member. The changes are
// captureless lambdas, so they convert to plain function pointers and the table can be constexpr.
struct MemberEvent {
    const char* namePrefix;
    Change change;  // none: the participant is written back as it is
};

// Searched in this order; the first whose name the event's begins with applies.
constexpr std::array<MemberEvent, 15> kMemberEvents{{
    {"InviteCalling", [](HVModelAudioConferenceMember& m) { m.setStatus(2); }},
    {"InviteSuccess", nullptr},
    {"InviteFailure", [](HVModelAudioConferenceMember& m) { m.setStatus(4); }},
    {"InviteCancel", [](HVModelAudioConferenceMember& m) { m.setStatus(0); }},
    {"MemberEnter", [](HVModelAudioConferenceMember& m) { m.setStatus(3); }},
    {"MemberLeave", [](HVModelAudioConferenceMember& m) { m.setStatus(1); }},
    {"MemberKicked", [](HVModelAudioConferenceMember& m) { m.setStatus(1); }},
    {"MemberTalking", nullptr},
    {"MemberSilence", nullptr},
    {"MemberMuted", [](HVModelAudioConferenceMember& m) { m.setMuteStatus(1); }},
    {"MemberUnMuted", [](HVModelAudioConferenceMember& m) { m.setMuteStatus(0); }},
    {"MemberHandsUp", [](HVModelAudioConferenceMember& m) { m.setHangs(1); }},
    {"MemberHandsDown", [](HVModelAudioConferenceMember& m) { m.setHangs(0); }},
    {"MemberAdmin", [](HVModelAudioConferenceMember& m) { m.setModerator(1); }},
    {"MemberNotAdmin", [](HVModelAudioConferenceMember& m) { m.setModerator(0); }},
}};

void applyMemberEvent(const std::string& eventName, HVModelAudioConferenceMember& member) {
    for (const auto& event : kMemberEvents) {
        // Compares beginnings, so a name with a suffix still matches: "MemberMuted:5" sets the
        // mute status to 1. "MemberUnMuted" does not begin with "MemberMuted" and reaches its own
        // entry. No present entry is the beginning of another; a new one that extends an existing
        // name must stand before it, or the shorter one wins.
        if (eventName.starts_with(event.namePrefix)) {
            if (event.change) event.change(member);
            return;
        }
    }
}
}  // namespace

// Fetched for each call instead of being kept in a field, so the store always comes from the
// manager's current state.
HVAudioConferenceDatabase HVAudioConferenceBuzManager::database() {
    return HVDatabaseManager::getInstance()->getAudioConferenceDatabase();
}

HVAudioConferenceBuzManager::Conference HVAudioConferenceBuzManager::getConferenceById(const Number& conId) {
    return database().getConferenceById(conId);
}

HVAudioConferenceBuzManager::Conferences HVAudioConferenceBuzManager::getConferenceList() {
    return database().getConferenceList();
}

HVAudioConferenceBuzManager::Conferences HVAudioConferenceBuzManager::getConferenceListByGroupId(
    const Number& groupId) {
    return database().getConferenceListByGroupId(groupId);
}

HVAudioConferenceBuzManager::Conferences HVAudioConferenceBuzManager::getConferenceListInProgress() {
    return database().getConferenceListInProgress();
}

HVAudioConferenceBuzManager::Conferences HVAudioConferenceBuzManager::getConferenceListInProgressByGroupId(
    const Number& groupId) {
    return database().getConferenceListInProgressByGroupId(groupId);
}

HVAudioConferenceBuzManager::Conferences HVAudioConferenceBuzManager::getSelfConferenceListByLastConId(
    const Number& lastConId, uint32_t count) {
    return database().getSelfConferenceListByLastConId(lastConId, count);
}

HVAudioConferenceBuzManager::Member HVAudioConferenceBuzManager::getConferenceMemberById(const Number& memberId) {
    return database().getConferenceMemberById(memberId);
}

HVAudioConferenceBuzManager::Member HVAudioConferenceBuzManager::getSelfConferenceMemberByConId(const Number& conId) {
    return database().getSelfConferenceMemberByConId(conId);
}

HVAudioConferenceBuzManager::Members HVAudioConferenceBuzManager::getConferenceMembersbyConId(const Number& conId) {
    return database().getConferenceMembersbyConId(conId);
}

HVAudioConferenceBuzManager::Record HVAudioConferenceBuzManager::getConferenceRecordbyId(const Number& recId) {
    return database().getConferenceRecordById(recId);
}

HVAudioConferenceBuzManager::Records HVAudioConferenceBuzManager::getConferenceRecordListbyConId(const Number& conId) {
    return database().getConferenceRecordListByConId(conId);
}

bool HVAudioConferenceBuzManager::updateConference(const HVModelAudioConference& conference) {
    return HVBuzTransaction::run([&] { database().updateConference(conference); });
}

// Adding and updating are the same write, so a caller need not know whether the conference is
// already stored.
bool HVAudioConferenceBuzManager::addConference(const HVModelAudioConference& conference) {
    return updateConference(conference);
}

bool HVAudioConferenceBuzManager::updateConferenceList(const Conferences& conferences, const Number& groupId) {
    return HVBuzTransaction::run([&] { database().updateConferenceList(conferences, groupId); });
}

// Writes the given conferences one by one and removes none, so those missing from the page stay
// stored. Null entries are skipped, and the whole page shares one transaction.
bool HVAudioConferenceBuzManager::updateConferencePage(const Conferences& conferences) {
    return HVBuzTransaction::run([&] {
        for (const auto& conference : conferences) {
            if (conference) database().updateConference(*conference);
        }
    });
}

bool HVAudioConferenceBuzManager::removeConference(const Number& conId) {
    return HVBuzTransaction::run([&] { database().removeConference(conId); });
}

bool HVAudioConferenceBuzManager::updateConferenceMember(const HVModelAudioConferenceMember& member) {
    return HVBuzTransaction::run([&] { database().updateConferenceMember(member); });
}

bool HVAudioConferenceBuzManager::updateStatusOfMemberOnLine(const Number& memberId, int64_t status) {
    return HVBuzTransaction::run([&] { database().updateStatusOfMemberOnLine(memberId, status); });
}

// Opens no transaction of its own; both callers wrap it in one, and a new caller should do the
// same to keep the list's writes together. Null entries are skipped.
void HVAudioConferenceBuzManager::storeMembers(const Members& members) {
    const auto store = database();
    for (const auto& member : members) {
        if (member) store.updateConferenceMember(*member);
    }
}

// Replaces the conference's members. The removal has to come first, since afterwards it would
// delete the rows just written. An empty list therefore leaves the conference without members. The
// members' own conference ids are not compared with conId.
bool HVAudioConferenceBuzManager::updateConferenceMembers(const Members& members, const Number& conId) {
    return HVBuzTransaction::run([&] {
        database().removeConferenceMembersByConId(conId);
        storeMembers(members);
    });
}

// Unlike updateConferenceMembers(), clears nothing first: members already stored and not in the
// list remain.
bool HVAudioConferenceBuzManager::addConferenceMembers(const Members& members) {
    return HVBuzTransaction::run([&] { storeMembers(members); });
}

bool HVAudioConferenceBuzManager::removeConferenceMember(const Number& memberId) {
    return HVBuzTransaction::run([&] { database().removeConferenceMember(memberId); });
}

bool HVAudioConferenceBuzManager::removeConferenceMembersByConId(const Number& conId) {
    return HVBuzTransaction::run([&] { database().removeConferenceMembersByConId(conId); });
}

bool HVAudioConferenceBuzManager::updateConferenceRecordList(const Records& records, const Number& conId) {
    return HVBuzTransaction::run([&] {
        const auto store = database();
        // Clears before writing, as for members: with three stored records and a list of two, the
        // two remain. An empty list removes them all.
        store.removeConferenceRecordByConId(conId);
        for (const auto& record : records) {
            if (record) store.updateConferenceRecord(*record);
        }
    });
}

bool HVAudioConferenceBuzManager::updateConferenceRecord(const HVModelAudioConferenceRecord& record) {
    return HVBuzTransaction::run([&] { database().updateConferenceRecord(record); });
}

// The same write as an update, as with conferences.
bool HVAudioConferenceBuzManager::addConferenceRecord(const HVModelAudioConferenceRecord& record) {
    return updateConferenceRecord(record);
}

bool HVAudioConferenceBuzManager::removeConferenceRecord(const Number& recId) {
    return HVBuzTransaction::run([&] { database().removeConferenceRecord(recId); });
}

bool HVAudioConferenceBuzManager::conferenceEvent(const std::string&, const Number&) { return false; }

// Loads the member, applies the event and stores the result. For "MemberHandsUp" the member's
// hangs value becomes 1 and the rest is written back as loaded. A member not in the database is
// not created; the call returns false.
bool HVAudioConferenceBuzManager::conferenceMemberEvent(const std::string& eventName, const Number& memberId) {
    const auto stored = getConferenceMemberById(memberId);
    if (!stored) return false;
    // The change is made on a copy, so the object returned by the database is not altered.
    HVModelAudioConferenceMember member = *stored;
    applyMemberEvent(eventName, member);
    // Reached for unknown names and entries without a change too. The member is then written back
    // as it was, so true means the write succeeded, not that the event was recognised.
    return updateConferenceMember(member);
}

}  // namespace quenta
