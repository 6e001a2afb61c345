#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/Model/HVModelContact.h"

namespace quenta {

// Every contact of the signed-in user that the screens see (none marked deleted), by contact id,
// with indexes by server id and by mobile number and the list sorted by display name, each built
// by the first read that needs it and dropped by every change. Every operation holds the cache's
// lock; the sorted list handed out is a snapshot that never changes. The cache keeps the records
// it is given, not copies.
class HVDContacterCache {
public:
    using Contact = std::shared_ptr<HVModelContact>;
    using ContactList = std::shared_ptr<const std::vector<Contact>>;

    // Stores the contact under its id, replacing any; nothing for none or a contact without id.
    void addContact(const Contact& contact);
    void updateContact(const Contact& contact) { addContact(contact); }
    void addContacts(const std::vector<Contact>& contacts);
    void removeByContactID(const Number& contactId);
    void removeByContactIDs(const std::vector<int64_t>& contactIds);
    // Removes the ids and stores the contacts in one step, so no reader sees them missing.
    void replaceContacts(const std::vector<int64_t>& removedIds, const std::vector<Contact>& contacts);
    // Holds exactly the contacts from now on, in one step.
    void reset(const std::vector<Contact>& contacts = {});

    Contact getByContactID(const Number& contactId) const;
    Contact getByServerID(const Number& serverId) const;
    // When two contacts share a number, the one of the larger contact id.
    Contact getByMobile(const Text& mobile) const;
    // All contacts, ascending by display name in the locale's standard order (numbers by value);
    // none while the cache never held a contact.
    ContactList getAllContact() const;

private:
    // Under the lock.
    void storeLocked(const std::vector<Contact>& contacts);
    // Drops the derived indexes; under the lock.
    void initOtherDict();
    void checkDictServerID() const;
    void checkDictMobile() const;
    void checkSortedContacterArr() const;

    mutable std::mutex mutex_;
    std::optional<std::map<int64_t, Contact>> dictContactID_;
    mutable std::optional<std::unordered_map<int64_t, Contact>> dictServerID_;
    mutable std::optional<std::unordered_map<std::string, Contact>> dictMobile_;
    mutable ContactList arrSortedContacter_;
};

}  // namespace quenta
