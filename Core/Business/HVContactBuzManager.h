#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Business/HVContacterDataManager.h"
#include "Core/Business/HVDContacterCache.h"

namespace quenta {

// The contacts of the signed-in user: every change a screen or the contact synchronisation makes
// goes through here, in one transaction of the main file; only after the commit the class-wide
// cache follows and "HVNOTIFY_CONTACTER_UPDATE" is posted. After an undone transaction nothing
// else changes. Instances hold nothing; callable from any thread.
class HVContactBuzManager {
public:
    using Contact = std::shared_ptr<HVModelContact>;
    using Commands = HVContacterDatabase::SyncCommandList;

    static constexpr const char* kContacterUpdate = "HVNOTIFY_CONTACTER_UPDATE";
    static constexpr const char* kSyncContactServerIDKey = "syncContactServerID";
    static constexpr const char* kSyncBeginTimeKey = "syncBeginTime";
    static constexpr const char* kSyncContactTimeKey = "syncContactTime";
    static constexpr const char* kFirstSyncSuccedKey = "firstSyncSucced";
    static constexpr const char* kQueryMobileTimeKey = "queryMobileTime";
    // Up to this many changed contacts are patched into the cache one by one; more reload it.
    static constexpr size_t kMaxPatchedContacts = 100;
    // A display contact's directory query waits this long when the session is not online.
    static constexpr auto kOfflineQueryDelay = std::chrono::seconds(2);

    // The process's cache, filled from the store at its first use.
    static HVDContacterCache& defaultCache();
    // Fills the cache again from the store (after a change of user).
    static void resetCache();
    // A new contact to show for a mobile number or login name: the directory's member or
    // administrator when there is one, else a contact named by the text itself.
    static Contact getContactByMobile(const Text& mobileOrLoginName);

    HVDContacterCache::ContactList getAllContact() const;
    Contact findContactWithID(const Number& contactId) const;
    Contact findContactWithServerID(const Number& serverId) const;
    Contact findContactWithMobile(const Text& mobile) const;
    // Read from the store: the contacts of the ids that exist, are not deleted and are valid.
    std::vector<Contact> getContactsByContactIds(const std::vector<int64_t>& contactIds) const;

    // Mark 0, stored; its id, none when undone or not valid (then nothing is stored).
    Number insertContact(const Contact& contact) const;
    // Mark 2, stored over the contact of its id or server id, else inserted; true when kept (false,
    // nothing stored, for a new contact that is not valid).
    bool updateContact(const Contact& contact) const;
    // Marks the contact deleted; true when kept.
    bool deleteContactWithID(const Number& contactId) const;
    // In the caller's transaction: updates the stored contact of the record's id or server id,
    // else inserts the record; answers the stored id.
    Number processInsertOrUpdateContact(const Contact& contact) const;
    // Applies one batch of the service's commands and moves the synchronisation cursor: the
    // largest server id and the run's start time, or after the last batch the run's time as the
    // last synchronisation time. True when kept.
    bool processSyncContactCmdArray(const Commands& commands, bool isLast, uint64_t beginSyncTime) const;
    std::set<int64_t> getAbPersonIdSet() const;
    // Inserts the contacts whose phone-book person is not linked yet; true when kept.
    bool importContactsFromAddr(const std::vector<Contact>& contacts) const;
    // The phone numbers of the local cards of the contacts changed at or after the time (all
    // without a time), in the cache's order.
    std::vector<std::string> getAddedContactMobiles(const Number& since) const;
    // Marks the numbers' ways registered and, with a time, keeps it as the last registration
    // check; true when kept (and at once for no number).
    bool updateContactWayRegTagWithMobileArray(const std::vector<std::string>& mobiles, const Number& syncTime) const;
    bool clearContactByDelMarkAndServerNil() const;
    Commands findContactWillSyncListWithCount(int32_t count, bool isOnlyReguser) const;

private:
    // After a commit: the changed contacts patched in, or the whole cache reloaded.
    static void refreshCache(const std::vector<int64_t>& changedIds);
    static void announce();
};

}  // namespace quenta
