#include "Platform/AddressBook/InMemoryAddressBook.h"

#include <algorithm>

namespace quenta {

namespace {
template <class Record>
void addOrReplace(std::vector<Record>& records, Record record) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Record& stored) { return stored.recordId == record.recordId; });
    if (found == records.end()) {
        records.push_back(std::move(record));
    } else {
        *found = std::move(record);
    }
}

template <class Record>
std::optional<Record> withId(const std::vector<Record>& records, int32_t recordId) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Record& stored) { return stored.recordId == recordId; });
    if (found == records.end()) return std::nullopt;
    return *found;
}
}  // namespace

InMemoryAddressBook::InMemoryAddressBook(std::vector<AddressBookPerson> persons) {
    for (auto& person : persons) addOrReplace(persons_, std::move(person));
}

void InMemoryAddressBook::addPerson(AddressBookPerson person) {
    std::lock_guard lock(mutex_);
    addOrReplace(persons_, std::move(person));
}

void InMemoryAddressBook::addGroup(AddressBookGroup group) {
    std::lock_guard lock(mutex_);
    addOrReplace(groups_, std::move(group));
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
    completion(granted);
}

std::optional<std::vector<AddressBookPerson>> InMemoryAddressBook::copyArrayOfAllPeople() const {
    std::lock_guard lock(mutex_);
    if (!granted_) return std::vector<AddressBookPerson>{};
    return persons_;
}

size_t InMemoryAddressBook::personCount() const {
    std::lock_guard lock(mutex_);
    return granted_ ? persons_.size() : 0;
}

std::optional<AddressBookPerson> InMemoryAddressBook::personWithRecordID(int32_t recordId) const {
    std::lock_guard lock(mutex_);
    if (!granted_) return std::nullopt;
    return withId(persons_, recordId);
}

std::optional<std::vector<AddressBookGroup>> InMemoryAddressBook::copyArrayOfAllGroups() const {
    std::lock_guard lock(mutex_);
    if (!granted_) return std::vector<AddressBookGroup>{};
    return groups_;
}

size_t InMemoryAddressBook::groupCount() const {
    std::lock_guard lock(mutex_);
    return granted_ ? groups_.size() : 0;
}

std::optional<AddressBookGroup> InMemoryAddressBook::groupWithRecordID(int32_t recordId) const {
    std::lock_guard lock(mutex_);
    if (!granted_) return std::nullopt;
    return withId(groups_, recordId);
}

}  // namespace quenta
