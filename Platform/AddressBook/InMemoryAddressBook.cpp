/*
 * Keeps persons and groups in two lists indexed by record id, behind one mutex that also guards
 * the access flag. The read methods check the flag under the lock and return copies, so a result
 * stays valid while other threads add records. Refusing access hides the records without erasing
 * them.
 */
#include "Platform/AddressBook/InMemoryAddressBook.h"

namespace quenta {

template <class Record>
void InMemoryAddressBook::Records<Record>::addOrReplace(Record record) {
    // The size is read before the push, so it is the new record's index. Adding ids 7, 9 and 7
    // again overwrites place 0 and leaves two records in their first order.
    const auto [place, added] = placeOf.try_emplace(record.recordId, list.size());
    if (added) {
        list.push_back(std::move(record));
    } else {
        list[place->second] = std::move(record);
    }
}

template <class Record>
std::optional<Record> InMemoryAddressBook::Records<Record>::withId(int32_t recordId) const {
    const auto place = placeOf.find(recordId);
    if (place == placeOf.end()) return std::nullopt;
    return list[place->second];
}

InMemoryAddressBook::InMemoryAddressBook(std::vector<AddressBookPerson> persons) {
    // No lock is needed, as no other thread can reach the object during construction.
    persons_.placeOf.reserve(persons.size());
    for (auto& person : persons) persons_.addOrReplace(std::move(person));
}

void InMemoryAddressBook::addPerson(AddressBookPerson person) {
    std::lock_guard lock(mutex_);
    persons_.addOrReplace(std::move(person));
}

void InMemoryAddressBook::addGroup(AddressBookGroup group) {
    std::lock_guard lock(mutex_);
    groups_.addOrReplace(std::move(group));
}

void InMemoryAddressBook::setAccessGranted(bool granted) {
    std::lock_guard lock(mutex_);
    granted_ = granted;
}

void InMemoryAddressBook::requestAccess(std::function<void(bool granted)> completion) {
    bool granted = false;
    {
        std::lock_guard lock(mutex_);
        granted = granted_;
    }
    // Called after the lock is released: the mutex is not recursive, so a completion that reads
    // the book would otherwise deadlock.
    completion(granted);
}

std::optional<std::vector<AddressBookPerson>> InMemoryAddressBook::copyArrayOfAllPeople() const {
    std::lock_guard lock(mutex_);
    // An empty list, not none: none means the book gives no list.
    if (!granted_) return std::vector<AddressBookPerson>{};
    return persons_.list;
}

size_t InMemoryAddressBook::personCount() const {
    std::lock_guard lock(mutex_);
    return granted_ ? persons_.list.size() : 0;
}

std::optional<AddressBookPerson> InMemoryAddressBook::personWithRecordID(int32_t recordId) const {
    std::lock_guard lock(mutex_);
    if (!granted_) return std::nullopt;
    return persons_.withId(recordId);
}

std::optional<std::vector<AddressBookGroup>> InMemoryAddressBook::copyArrayOfAllGroups() const {
    std::lock_guard lock(mutex_);
    if (!granted_) return std::vector<AddressBookGroup>{};
    return groups_.list;
}

size_t InMemoryAddressBook::groupCount() const {
    std::lock_guard lock(mutex_);
    return granted_ ? groups_.list.size() : 0;
}

std::optional<AddressBookGroup> InMemoryAddressBook::groupWithRecordID(int32_t recordId) const {
    std::lock_guard lock(mutex_);
    if (!granted_) return std::nullopt;
    return groups_.withId(recordId);
}

}  // namespace quenta
