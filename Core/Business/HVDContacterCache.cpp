/*
 * Keeps one main map of contacts by id and derives from it two lookup maps and a sorted list. A
 * change takes the lock, edits the main map and drops whatever was derived; the next read that
 * needs a derived part rebuilds it under the same lock. The mutex is not recursive, so the private
 * helpers rely on the caller's lock and must not take it themselves. Records are shared, so a name
 * or number altered in place does not show in a part already built until some change drops it.
 */
#include "Core/Business/HVDContacterCache.h"

#include <algorithm>

#include "Core/Utils/HalvoCompare.h"

namespace quenta {

void HVDContacterCache::addContact(const Contact& contact) {
    if (!contact || !contact->contactID()) return;
    std::lock_guard lock(mutex_);
    if (!dictContactID_) dictContactID_.emplace();
    (*dictContactID_)[*contact->contactID()] = contact;
    initOtherDict();
}

void HVDContacterCache::addContacts(const std::vector<Contact>& contacts) {
    if (contacts.empty()) return;
    std::lock_guard lock(mutex_);
    storeLocked(contacts);
    initOtherDict();
}

void HVDContacterCache::storeLocked(const std::vector<Contact>& contacts) {
    // The map is created by the first store and then kept. For a repeated id the later record
    // wins: of two contacts with id 5, the second stays. Entries that are null or lack an id are
    // skipped.
    if (!dictContactID_) dictContactID_.emplace();
    for (const auto& contact : contacts) {
        if (contact && contact->contactID()) (*dictContactID_)[*contact->contactID()] = contact;
    }
}

void HVDContacterCache::removeByContactID(const Number& contactId) {
    if (!contactId) return;
    // The lock is taken inside the list version; taking it here as well would deadlock.
    removeByContactIDs({*contactId});
}

void HVDContacterCache::removeByContactIDs(const std::vector<int64_t>& contactIds) {
    if (contactIds.empty()) return;
    std::lock_guard lock(mutex_);
    if (dictContactID_) {
        // Erasing an unknown id does nothing, so callers need not check first.
        for (const int64_t id : contactIds) dictContactID_->erase(id);
    }
    initOtherDict();
}

void HVDContacterCache::replaceContacts(const std::vector<int64_t>& removedIds, const std::vector<Contact>& contacts) {
    std::lock_guard lock(mutex_);
    if (dictContactID_) {
        // Removal comes before storing, so an id in both lists ends up present. Removing 3 and 4
        // while storing a new record for 4 leaves 3 gone and 4 replaced.
        for (const int64_t id : removedIds) dictContactID_->erase(id);
    }
    if (!contacts.empty()) storeLocked(contacts);
    initOtherDict();
}

void HVDContacterCache::reset(const std::vector<Contact>& contacts) {
    std::lock_guard lock(mutex_);
    // Clearing keeps the map itself, so a cache that was once filled answers an empty list
    // afterwards, not none.
    if (dictContactID_) dictContactID_->clear();
    if (!contacts.empty()) storeLocked(contacts);
    initOtherDict();
}

void HVDContacterCache::initOtherDict() {
    dictServerID_.reset();
    dictMobile_.reset();
    // This only releases the cache's own reference; a list already handed to a reader lives on
    // unchanged.
    arrSortedContacter_.reset();
}

HVDContacterCache::Contact HVDContacterCache::getByContactID(const Number& contactId) const {
    if (!contactId) return nullptr;
    std::lock_guard lock(mutex_);
    if (!dictContactID_) return nullptr;
    const auto found = dictContactID_->find(*contactId);
    return found == dictContactID_->end() ? nullptr : found->second;
}

HVDContacterCache::Contact HVDContacterCache::getByServerID(const Number& serverId) const {
    if (!serverId) return nullptr;
    std::lock_guard lock(mutex_);
    // Once this returns, the index exists even when there are no contacts, so it can be read
    // without a test.
    checkDictServerID();
    const auto found = dictServerID_->find(*serverId);
    return found == dictServerID_->end() ? nullptr : found->second;
}

HVDContacterCache::Contact HVDContacterCache::getByMobile(const Text& mobile) const {
    if (!mobile) return nullptr;
    std::lock_guard lock(mutex_);
    checkDictMobile();
    const auto found = dictMobile_->find(*mobile);
    return found == dictMobile_->end() ? nullptr : found->second;
}

HVDContacterCache::ContactList HVDContacterCache::getAllContact() const {
    std::lock_guard lock(mutex_);
    // The sort below reads the main map without testing it, so a cache without one must leave
    // here.
    if (!dictContactID_) return nullptr;
    checkSortedContacterArr();
    return arrSortedContacter_;
}

void HVDContacterCache::checkDictServerID() const {
    if (dictServerID_) return;
    // Created before the main map is tested, so an empty index also counts as built. Contacts are
    // visited by ascending id, and of two with the same server id the larger contact id wins.
    dictServerID_.emplace();
    if (!dictContactID_) return;
    for (const auto& [id, contact] : *dictContactID_) {
        if (contact->serverID()) (*dictServerID_)[*contact->serverID()] = contact;
    }
}

void HVDContacterCache::checkDictMobile() const {
    if (dictMobile_) return;
    dictMobile_.emplace();
    if (!dictContactID_) return;
    auto index = [&](const std::shared_ptr<HVModelContactCard>& card, const Contact& contact) {
        if (!card) return;
        for (const auto& way : card->contactWayList()) {
            if (way && way->isMobile() && way->value()) (*dictMobile_)[*way->value()] = contact;
        }
    };
    // The walk goes by ascending contact id and later entries overwrite earlier ones: if contacts
    // 3 and 8 share a number, it leads to 8. Both cards are indexed, so a number on either one
    // finds the contact.
    for (const auto& [id, contact] : *dictContactID_) {
        index(contact->inActivedCard(), contact);
        index(contact->activedCard(), contact);
    }
}

void HVDContacterCache::checkSortedContacterArr() const {
    if (arrSortedContacter_) return;
    // Each name's collation key is computed once; the sort compares keys.
    std::vector<std::pair<std::string, Contact>> keyed;
    keyed.reserve(dictContactID_->size());
    for (const auto& [id, contact] : *dictContactID_) {
        // A contact without a name gets the key of an empty text, so it still appears in the list.
        keyed.emplace_back(HalvoCompare::standardSortKey(contact->name().value_or("")), contact);
    }
    // A stable sort keeps equal names in ascending id order, so contacts 2 and 9 with the same
    // name stay in that order at every rebuild.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto sorted = std::make_shared<std::vector<Contact>>();
    sorted->reserve(keyed.size());
    for (auto& entry : keyed) sorted->push_back(std::move(entry.second));
    arrSortedContacter_ = std::move(sorted);
}

}  // namespace quenta
