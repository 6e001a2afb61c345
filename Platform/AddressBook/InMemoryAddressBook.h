#pragma once

#include <mutex>
#include <unordered_map>

#include "Platform/AddressBook/AddressBookBackend.h"

namespace quenta {

// An address book held in memory: filled by a test, or by the vCard reader from a file the user
// exported. Access is granted unless refused; after a refusal the book reads as empty, as the
// phone's does. Safe to fill and read from several threads.
class InMemoryAddressBook : public AddressBookBackend {
public:
    InMemoryAddressBook() = default;
    explicit InMemoryAddressBook(std::vector<AddressBookPerson> persons);

    // Adds the person, or replaces the one with its record id.
    void addPerson(AddressBookPerson person);
    void addGroup(AddressBookGroup group);
    void setAccessGranted(bool granted);

    void requestAccess(std::function<void(bool granted)> completion) override;
    std::optional<std::vector<AddressBookPerson>> copyArrayOfAllPeople() const override;
    size_t personCount() const override;
    std::optional<AddressBookPerson> personWithRecordID(int32_t recordId) const override;
    std::optional<std::vector<AddressBookGroup>> copyArrayOfAllGroups() const override;
    size_t groupCount() const override;
    std::optional<AddressBookGroup> groupWithRecordID(int32_t recordId) const override;

private:
    // Records in the order added, with their places by record id.
    template <class Record>
    struct Records {
        std::vector<Record> list;
        std::unordered_map<int32_t, size_t> placeOf;

        void addOrReplace(Record record);
        std::optional<Record> withId(int32_t recordId) const;
    };

    mutable std::mutex mutex_;
    bool granted_ = true;
    Records<AddressBookPerson> persons_;
    Records<AddressBookGroup> groups_;
};

}  // namespace quenta
