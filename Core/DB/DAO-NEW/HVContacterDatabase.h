#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DB/DAO-NEW/HVDataBase.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Protocol/HVPTModelSyncContactCmd.h"
#include "Core/Utils/HVMutiMutableDictionary.h"

namespace quenta {

// The contacts of the user's address book in the main file: table contact (one row per contact,
// `mark` -1 in step with the service, 0 new, 1 deleted, 2 changed), contact_card (its active card,
// type 1, and local card, type 0) and contact_way (the ways of a card). The store keeps the rows
// consistent: cards and ways go with their contact. A contact linked to the phone book
// (ab_person_id above 0) keeps its row when deleted, marked 1 with server id -1, so its person
// stays known. Writes of several statements are one unit. A failed write throws
// NamedException("HVContacterDatabase exception").
class HVContacterDatabase : public HVDataBase {
public:
    using ContactList = std::vector<std::shared_ptr<HVModelContact>>;
    using WayList = HVModelContactCard::WayList;
    using CardsByContactID = HVMutiMutableDictionary<int64_t, std::shared_ptr<HVModelContactCard>>;
    using WaysByCardID = HVMutiMutableDictionary<int64_t, std::shared_ptr<HVModelContactWay>>;
    using SyncCommandList = std::vector<std::shared_ptr<HVPTModelSyncContactCmd>>;

    using HVDataBase::HVDataBase;

    // Adds the indexes that the store's lookups by server id, mark, contact id, card id and
    // number need; run when the file is opened. Failures are passed over (they only cost speed).
    static void createIndexes(HVDatabaseQueue& queue);

    // Records from rows read with the store's own column lists; the contact comes without cards,
    // the card without ways.
    static std::shared_ptr<HVModelContact> getContactOnlyByResultSet(const SQLiteResultSet& rows);
    static std::shared_ptr<HVModelContactCard> getContactCardByResultSet(const SQLiteResultSet& rows);
    static std::shared_ptr<HVModelContactWay> getContactWayByResultSet(const SQLiteResultSet& rows);

    // Contacts
    // Every phone-book person id above 0, deleted contacts included.
    std::set<int64_t> getAbPersonIdSet() const;
    // The whole contact (both cards with their ways), or none.
    std::shared_ptr<HVModelContact> getContactByContactServerId(Number serverID) const;
    std::shared_ptr<HVModelContact> getContactByContactId(Number contactID) const;
    // Every contact not marked deleted, without cards.
    ContactList loadRawContactList() const;
    // Up to `count` synchronisation commands for the valid contacts whose mark is above -1, in id
    // order; with `isOnlyReguser` only contacts known to the service or holding a way of a
    // registered user. Contacts without a valid card are passed over and reading goes on, so they
    // never keep valid contacts from being sent.
    SyncCommandList findContactWillSyncListWithCount(int32_t count, bool isOnlyReguser) const;
    // Inserts the contact row (is_readed 0, update_time now); answers its id.
    Number insertContactInfo(const HVModelContact& contact) const;
    // On the caller's connection: deletes an unlinked contact's row, marks a linked one deleted
    // (mark 1, server id -1, update_time now), and deletes the contact's cards and ways. Answers
    // true when one of its statements failed.
    static bool deleteContactWithID(int64_t contactID, SQLiteDatabase& db);
    // Deletes the contact of the server id as above; answers its id, none when there is none.
    Number deleteContactWIthServerId(Number serverID) const;
    // Nothing for no id. With `isOnlyMark` marks the contact deleted (mark 1, update_time now)
    // and keeps everything else; otherwise deletes it as above.
    void deleteContactWithID(Number contactID, bool isOnlyMark) const;
    // Deletes every contact marked deleted that the service never knew (no server id).
    void clearContactByDelMarkAndServerNil() const;
    // Writes the contact's ids, times and mark (update_time now); ab_person_id and is_readed stay.
    void updateContactInfo(const HVModelContact& contact) const;

    // Cards
    // The contact's card of the type, without ways; none for no id.
    std::shared_ptr<HVModelContactCard> getContactCardByContactID(Number contactID, int64_t type) const;
    CardsByContactID findAllContactCard() const;
    // Sets the card's create and modify times to now, inserts it and answers its id.
    Number insertContactCard(HVModelContactCard& card) const;
    void deleteContactCardWithID(Number cardID) const;
    void deleteContactCardWithContactID(Number contactID) const;
    // Writes the card's fields over the row of its id; user_id stays.
    void updateContactCard(const HVModelContactCard& card) const;

    // Contact ways
    // The card's ways; none for no id, an empty list when the card has none.
    std::optional<WayList> getContactWayByCardID(Number cardID) const;
    WaysByCardID findAllContactWay() const;
    // A missing binding or registration type becomes 0 on the way itself; answers the new id.
    Number insertContactWay(HVModelContactWay& way) const;
    void deleteContactWayWithCardID(Number cardID) const;
    void deleteContactWayWithID(Number contactWayID) const;
    void updateContactWay(const HVModelContactWay& way) const;
    // Marks registered (reg_type 1) every way whose value equals one of the numbers, compared as
    // they are.
    void updateContactWayRegTagWithMobileArray(const std::vector<std::string>& mobiles) const;

private:
    std::shared_ptr<HVModelContact> findWholeContact(const std::string& sql, Number key) const;
    // Gives every contact of the list its active and local card, each with its ways, read in two
    // queries for the whole list.
    static void loadCards(const ContactList& contacts, SQLiteDatabase& db);
    static std::shared_ptr<HVModelContactCard> cardOfContact(SQLiteDatabase& db, int64_t contactID, int64_t type);
    static WayList waysOfCard(SQLiteDatabase& db, int64_t cardID);
    // Runs one statement on the write connection; throws with the reason when it fails.
    template <class... Values>
    void write(const std::string& reason, std::string_view sql, const Values&... values) const;
    // Runs an insert on the write connection and answers the new row's id; throws with the reason
    // when it fails.
    template <class... Values>
    Number insert(const std::string& reason, std::string_view sql, const Values&... values) const;
    // Runs the statements as one unit on the write connection (see HVStoreWrite::unit); throws
    // with the reason when the unit is not kept.
    void writeUnit(const std::string& reason, const std::function<bool(SQLiteDatabase& db)>& statements) const;
};

}  // namespace quenta
