/*
 * Keeps the user's contacts in step between the database, a process-wide cache and the commands of
 * the service's contact sync. Inserts, updates, deletes, sync batches and imports run in
 * HVBuzTransaction::run() and register their cache change and announcement with afterCommit(), so
 * neither happens when the work is undone. Local writes and sync commands share
 * processInsertOrUpdateContact(), which decides whether a record becomes a new row or updates a
 * stored one. Larger changes reach the cache through refreshCache(), which reads the contacts
 * again from the database.
 */
#include "Core/Business/HVContactBuzManager.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/StoreBackedCache.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
// The sync state kept in a contact's mark: insertContact() sets 0, updateContact() sets 2 and a
// record applied from a sync command gets -1. Contacts marked 1 are left out by
// getContactsByContactIds().
constexpr int64_t kMarkSynchronised = -1;
constexpr int64_t kMarkNew = 0;
constexpr int64_t kMarkDeleted = 1;
constexpr int64_t kMarkChanged = 2;
constexpr int32_t kActionAdd = 0;
constexpr int32_t kActionDelete = 1;
constexpr int32_t kActionUpdate = 2;
constexpr int32_t kActionServerUpdate = 3;

// Text with no leading number reads as 0, so a sync position that was never stored counts from the
// start.
uint64_t unsignedSetting(const char* key) {
    return std::strtoull(HVSettings::getInstance()->getPrivateSettings(key).c_str(), nullptr, 10);
}

// Accepts 11 characters beginning with 1, or the same after +86, which makes 3 + 11 = 14. Length
// and prefix alone decide, so a login name of that shape takes the mobile branch of
// getContactByMobile().
bool isMobileNumber(const std::string& text) {
    return (text.size() == 11 && text.starts_with("1")) || (text.size() == 14 && text.starts_with("+861"));
}

// The display contact whose local card shows the directory entry (or just the text).
HVContactBuzManager::Contact displayContact(const std::string& text, const Text& alias, const Text& photoResId,
                                            const Text& sign) {
    auto card = HVModelContactCard::cardWithMobile(text);
    if (alias) card->setAlias(alias);
    if (photoResId) card->setPhotoResId(*photoResId);
    if (sign) card->setSign(*sign);
    auto contact = std::make_shared<HVModelContact>();
    contact->setInActivedCard(std::move(card));
    return contact;
}

// Asks the service for the organisation of the login name: at once when online, else a little
// later on the background queue. Nobody waits for the answer.
void queryOrgEntity(const std::string& loginName) {
    const auto directory = HVServiceInit::getInstance()->provided<DirectoryServices>();
    if (!directory) return;
    if (SessionMaintainer::getInstance()->isOnline()) {
        directory->queryOrgEntityByOrgLoginName({loginName});
        return;
    }
    // The timer belongs to the main loop, so the query hops to the global queue to keep its work
    // off the main thread. It is sent after the delay without asking again whether the session is
    // online.
    RunLoop::main().postAfter(HVContactBuzManager::kOfflineQueryDelay, [directory, loginName] {
        Dispatch::globalQueue().async([directory, loginName] { directory->queryOrgEntityByOrgLoginName({loginName}); });
    });
}
}  // namespace

namespace {

StoreBackedCache<HVDContacterCache>& storedContacts() {
    // Lives as long as the process. Read first, then swapped in at once: readers never see an
    // empty list in between.
    static auto* const cache = new StoreBackedCache<HVDContacterCache>(
        [](HVDContacterCache& contacts) { contacts.reset(HVContacterDataManager().getAllContact()); });
    return *cache;
}

}  // namespace

HVDContacterCache& HVContactBuzManager::defaultCache() { return storedContacts().get(); }

void HVContactBuzManager::resetCache() { storedContacts().reload(); }

// Never answers null: absent text gives an empty contact, and text the directory does not know
// gives a contact whose card holds just that text. Mobile numbers are looked up among the
// organisation's members, other text among its administrators. An unknown login name also starts a
// query, but this call returns without its result.
HVContactBuzManager::Contact HVContactBuzManager::getContactByMobile(const Text& mobileOrLoginName) {
    if (!mobileOrLoginName) return std::make_shared<HVModelContact>();
    const std::string& text = *mobileOrLoginName;
    const auto directory = HVServiceInit::getInstance()->provided<DirectoryServices>();
    if (isMobileNumber(text)) {
        const auto member = directory ? directory->getOrganizationMemberByMobile(text) : nullptr;
        if (member) return displayContact(text, member->name(), member->photoResId(), member->sign());
    } else {
        const auto admin = directory ? directory->getOrgAdminByLoginName(text) : nullptr;
        // An administrator's login name stands where a member's sign would.
        if (admin) return displayContact(text, admin->name, admin->photoResId, admin->loginName);
        queryOrgEntity(text);
    }
    return displayContact(text, std::nullopt, std::nullopt, std::nullopt);
}

HVDContacterCache::ContactList HVContactBuzManager::getAllContact() const { return defaultCache().getAllContact(); }

HVContactBuzManager::Contact HVContactBuzManager::findContactWithID(const Number& contactId) const {
    return defaultCache().getByContactID(contactId);
}

HVContactBuzManager::Contact HVContactBuzManager::findContactWithServerID(const Number& serverId) const {
    return defaultCache().getByServerID(serverId);
}

HVContactBuzManager::Contact HVContactBuzManager::findContactWithMobile(const Text& mobile) const {
    return defaultCache().getByMobile(mobile);
}

// Reads the database, not the cache, so refreshCache() can use it to renew cached records.
// Missing, deleted and invalid contacts are left out; the result can be shorter than the list of
// ids and must not be matched to it by position.
std::vector<HVContactBuzManager::Contact> HVContactBuzManager::getContactsByContactIds(
    const std::vector<int64_t>& contactIds) const {
    std::vector<Contact> contacts;
    // Only the memory reserved up front is capped; a longer list is still read in full.
    contacts.reserve(std::min(contactIds.size(), kMaxPatchedContacts));
    const HVContacterDataManager data;
    for (const int64_t id : contactIds) {
        auto contact = data.getContactByContactId(id);
        if (contact && contact->mark() != kMarkDeleted && contact->isValid()) contacts.push_back(std::move(contact));
    }
    return contacts;
}

// The contact must not be null. Its mark is changed before the transaction and stays changed when
// the write is undone. A contact whose id or server id is already stored updates that row instead
// of adding one.
Number HVContactBuzManager::insertContact(const Contact& contact) const {
    contact->setMark(kMarkNew);
    Number id;
    const bool kept = HVBuzTransaction::run([&] {
        id = processInsertOrUpdateContact(contact);
        // The cache is changed before the announcement, so an observer that reads the contacts on
        // being told finds the new state.
        HVBuzTransaction::afterCommit([contact] {
            defaultCache().addContact(contact);
            announce();
        });
    });
    // The id may have been assigned before the transaction was undone, so it counts only when the
    // transaction was kept.
    return kept ? id : std::nullopt;
}

bool HVContactBuzManager::updateContact(const Contact& contact) const {
    contact->setMark(kMarkChanged);
    bool stored = false;
    const bool committed = HVBuzTransaction::run([&] {
        // A new contact that is not valid (no way) is not inserted: nothing to cache or announce.
        stored = processInsertOrUpdateContact(contact).has_value();
        if (!stored) return;
        HVBuzTransaction::afterCommit([contact] {
            defaultCache().addContact(contact);
            announce();
        });
    });
    // Both are needed: stored is false when nothing was inserted, and committed is false when the
    // work was undone after stored had been set.
    return committed && stored;
}

bool HVContactBuzManager::deleteContactWithID(const Number& contactId) const {
    return HVBuzTransaction::run([&] {
        HVContacterDataManager().deleteContactWithID(contactId, true);
        HVBuzTransaction::afterCommit([contactId] {
            defaultCache().removeByContactID(contactId);
            announce();
        });
    });
}

// Looks for the row by contact id first, then by server id, and inserts when neither finds one.
// For example, a contact with id 7, which is not stored, and server id 40, which belongs to row
// 12, gets id 12, updates that row and answers 12. The answer is empty when the insert gives no
// id. The callers supply the transaction.
Number HVContactBuzManager::processInsertOrUpdateContact(const Contact& contact) const {
    const HVContacterDataManager data;
    Contact stored = contact->contactID() ? data.getContactByContactId(contact->contactID()) : nullptr;
    if (!stored) {
        if (!contact->serverID()) return data.insertContact(*contact);
        stored = data.getContactByContactServerId(contact->serverID());
        if (!stored) return data.insertContact(*contact);
    }
    // The stored contact's id, also over an id that names no stored contact, so the update lands
    // on the row that was found.
    contact->setContactID(stored->contactID());
    // A contact edited locally may come without its server id; taking the stored one keeps its
    // link to the service.
    if (!contact->serverID()) contact->setServerID(stored->serverID());
    contact->setName(contact->genName());
    data.updateContact(*contact, stored);
    return stored->contactID();
}

// Applies one batch of commands, then saves how far the sync has come. The progress settings are
// written after the loop, so a command that throws leaves them untouched. Null commands and
// unknown actions are skipped.
bool HVContactBuzManager::processSyncContactCmdArray(const Commands& commands, bool isLast,
                                                     uint64_t beginSyncTime) const {
    return HVBuzTransaction::run([&] {
        const HVContacterDataManager data;
        const auto settings = HVSettings::getInstance();
        std::vector<int64_t> changed;
        uint64_t maxId = unsignedSetting(kSyncContactServerIDKey);
        for (const auto& command : commands) {
            if (!command) continue;
            // Only commands without a client record id move the position, and it never goes down:
            // from a saved 120, server ids 90 and 135 give 135.
            if (command->clientRecID == 0 && static_cast<uint64_t>(command->serverRecID) > maxId) {
                maxId = static_cast<uint64_t>(command->serverRecID);
            }
            switch (command->action) {
            case kActionAdd:
            case kActionUpdate:
            case kActionServerUpdate: {
                const auto& contact = command->contact;
                if (!contact) break;  // a command without a record stores nothing
                // Zero stands for no id, so the contact keeps the one it already has.
                if (command->clientRecID != 0) contact->setContactID(command->clientRecID);
                if (command->serverRecID != 0) contact->setServerID(command->serverRecID);
                contact->setMark(kMarkSynchronised);
                if (const Number id = processInsertOrUpdateContact(contact)) changed.push_back(*id);
                break;
            }
            case kActionDelete:
                // The server id decides when there is one. The client id is used when the command
                // carries it alone: server id 0 with client id 7 deletes contact 7.
                if (command->serverRecID != 0 || command->clientRecID == 0) {
                    if (const Number id = data.deleteContactWithServerId(command->serverRecID)) changed.push_back(*id);
                } else {
                    data.deleteContactWithID(command->clientRecID, false);
                    changed.push_back(command->clientRecID);
                }
                break;
            default:
                break;
            }
        }
        // Between batches the highest server id and the begin time are kept as the position of the
        // running sync. The last batch resets both to 0 and records the begin time as the time of
        // the sync; changes made while it ran are later than that time, so the next one can still
        // pick them up.
        if (!isLast) {
            settings->setPrivateSettings(kSyncContactServerIDKey, static_cast<int64_t>(maxId));
            settings->setPrivateSettings(kSyncBeginTimeKey, static_cast<int64_t>(beginSyncTime));
        } else {
            if (settings->isFirstLogin()) settings->setPrivateSettings(kFirstSyncSuccedKey, 1);
            settings->setPrivateSettings(kSyncBeginTimeKey, 0);
            settings->setPrivateSettings(kSyncContactTimeKey, static_cast<int64_t>(beginSyncTime));
            settings->setPrivateSettings(kSyncContactServerIDKey, 0);
        }
        HVBuzTransaction::afterCommit([changed] {
            refreshCache(changed);
            announce();
        });
    });
}

std::set<int64_t> HVContactBuzManager::getAbPersonIdSet() const { return HVContacterDataManager().getAbPersonIdSet(); }

// Adds the address book entries that are not linked to a stored contact yet. With 3 and 5 linked,
// a list of 5, 8 and one entry without an address book id inserts the last two. Existing contacts
// are not updated from the address book.
bool HVContactBuzManager::importContactsFromAddr(const std::vector<Contact>& contacts) const {
    return HVBuzTransaction::run([&] {
        const HVContacterDataManager data;
        const std::set<int64_t> linked = data.getAbPersonIdSet();
        std::vector<int64_t> changed;
        for (const auto& contact : contacts) {
            if (!contact || (contact->abPersonID() && linked.count(*contact->abPersonID()))) continue;
            if (const Number id = data.insertContact(*contact)) changed.push_back(*id);
        }
        HVBuzTransaction::afterCommit([changed] {
            refreshCache(changed);
            announce();
        });
    });
}

// Collects the phone numbers of the contacts' local cards from the cache; a number held by two
// contacts appears twice. The time limit is inclusive and lets contacts without an update time
// through: with since 100, an update time of 99 is skipped while 100 or none is kept.
std::vector<std::string> HVContactBuzManager::getAddedContactMobiles(const Number& since) const {
    std::vector<std::string> mobiles;
    const auto contacts = getAllContact();
    if (!contacts) return mobiles;
    for (const auto& contact : *contacts) {
        const auto& local = contact->inActivedCard();
        if (!local || local->contactWayList().empty()) continue;
        if (since && contact->updateTime() && *contact->updateTime() < *since) continue;
        for (const auto& way : local->contactWayList()) {
            const Number type = way ? way->type() : std::nullopt;
            // Relies on the telephone types being numbered without a gap from mobile to other
            // telephone; a new type numbered between them would be collected too.
            if (type && *type >= HVModelContactWay::kTypeMobile && *type <= HVModelContactWay::kTypeOtherTelephone &&
                way->value()) {
                mobiles.push_back(*way->value());
            }
        }
    }
    return mobiles;
}

bool HVContactBuzManager::updateContactWayRegTagWithMobileArray(const std::vector<std::string>& mobiles,
                                                                const Number& syncTime) const {
    // Nothing is written for an empty list, so the query time is not moved forward either.
    if (mobiles.empty()) return true;
    return HVBuzTransaction::run([&] {
        HVContacterDataManager().updateContactWayRegTagWithMobileArray(mobiles);
        if (syncTime) HVSettings::getInstance()->setPrivateSettings(kQueryMobileTimeKey, *syncTime);
        // Inside an outer transaction this action runs only when that one commits, after this call
        // has returned. The numbers are therefore copied, and the manager must live until then.
        HVBuzTransaction::afterCommit([this, mobiles] {
            // The cached records are shared with readers on other threads: the contacts holding
            // the numbers are read again rather than changed in place.
            const std::unordered_set<std::string> registered(mobiles.begin(), mobiles.end());
            // A contact counts when either of its cards, the active or the local one, has one of
            // the numbers.
            auto holds = [&](const std::shared_ptr<HVModelContactCard>& card) {
                if (!card) return false;
                return std::any_of(card->contactWayList().begin(), card->contactWayList().end(), [&](const auto& way) {
                    return way && way->value() && registered.count(*way->value()) > 0;
                });
            };
            std::vector<int64_t> holders;
            if (const auto contacts = getAllContact()) {
                for (const auto& contact : *contacts) {
                    if (holds(contact->activedCard()) || holds(contact->inActivedCard())) holders.push_back(*contact->contactID());
                }
            }
            refreshCache(holders);
            announce();
        });
    });
}

// Works on the database alone; the cache is not reloaded and nothing is announced.
bool HVContactBuzManager::clearContactByDelMarkAndServerNil() const {
    return HVContacterDataManager().clearContactByDelMarkAndServerNil();
}

HVContactBuzManager::Commands HVContactBuzManager::findContactWillSyncListWithCount(int32_t count,
                                                                                     bool isOnlyReguser) const {
    return HVContacterDataManager().findContactWillSyncListWithCount(count, isOnlyReguser);
}

// Called after the commit, so it reads the kept state. Above kMaxPatchedContacts ids the whole
// cache is loaded again instead of reading the contacts one by one; exactly that many are still
// patched.
void HVContactBuzManager::refreshCache(const std::vector<int64_t>& changedIds) {
    if (changedIds.size() > kMaxPatchedContacts) {
        resetCache();
        return;
    }
    // The ids go along with the records because some may have no record any more: a deleted
    // contact is named in the first list and absent from the second.
    defaultCache().replaceContacts(changedIds, HVContactBuzManager().getContactsByContactIds(changedIds));
}

void HVContactBuzManager::announce() { HVNotificationCenter::postNotificationName(kContacterUpdate); }

}  // namespace quenta
