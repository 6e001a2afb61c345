#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/AddressBook/AddressBookPerson.h"

namespace quenta {

// The phone's address book as the business services read it. One backend is one open handle of
// the book; it is used on the thread that opened it.
class AddressBookBackend {
public:
    virtual ~AddressBookBackend() = default;

    // Asks the user for access where the book needs it; calls the completion exactly once, on a
    // thread of the backend's choosing, with the answer.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;

    // Every person in the book's order; none when the book gives no list.
    virtual std::optional<std::vector<AddressBookPerson>> copyArrayOfAllPeople() const = 0;
    virtual size_t personCount() const = 0;
    virtual std::optional<AddressBookPerson> personWithRecordID(int32_t recordId) const = 0;

    // Every group; none when the book gives no list.
    virtual std::optional<std::vector<AddressBookGroup>> copyArrayOfAllGroups() const = 0;
    virtual size_t groupCount() const = 0;
    virtual std::optional<AddressBookGroup> groupWithRecordID(int32_t recordId) const = 0;
};

}  // namespace quenta
