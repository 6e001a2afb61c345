#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/DB/DAO-NEW/HVContacterDatabase.h"

namespace quenta {

// The contacts as the business services read and write them, each with its local card (type 0)
// and server card (type 1) and their ways. The writes that the contact services combine run in
// their caller's transaction; the others have one of their own.
class HVContacterDataManager {
public:
    using Contact = std::shared_ptr<HVModelContact>;
    using Contacts = HVContacterDatabase::ContactList;
    static constexpr int64_t kLocalCard = 0;
    static constexpr int64_t kServerCard = 1;

    Contact getContactByContactId(const Number& contactId) const;
    Contact getContactByContactServerId(const Number& serverId) const;
    // Every contact not marked deleted that has a card, with its cards and their ways.
    Contacts getAllContact() const;
    std::set<int64_t> getAbPersonIdSet() const;
    HVContacterDatabase::SyncCommandList findContactWillSyncListWithCount(int32_t count, bool isOnlyReguser) const;

    // In the caller's transaction -----------------------------------------------------------------
    // Stores the contact with its cards and ways, giving each its new id; answers the contact's
    // id, none for a contact without any way.
    Number insertContact(HVModelContact& contact) const;
    // Writes the record over the stored contact: both cards are stored (a card the record lacks as
    // an empty one) and the stored ways become exactly the record's.
    void updateContact(const HVModelContact& record, const Contact& stored) const;
    void deleteContactWithID(const Number& contactId, bool isOnlyMark) const;
    // The id of the contact removed, none when no contact has the server id.
    Number deleteContactWithServerId(const Number& serverId) const;
    // Joins the caller's transaction or runs in its own; a failure is thrown on after the rollback.
    void updateContactWayRegTagWithMobileArray(const std::vector<std::string>& mobiles) const;

    // In a transaction of its own: true when kept ----------------------------------------------
    // Removes the contacts marked deleted that the service never knew.
    bool clearContactByDelMarkAndServerNil() const;
};

}  // namespace quenta
