#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Business/AddressBookPersonItem.h"
#include "Platform/AddressBook/AddressBookBackend.h"

namespace quenta {

class AddressBookGroupItem;

// The system's access to the phone's address book: opens the book (asking for access where it
// must, and waiting for the answer) and reads its persons and groups as plain items. A model and
// its book are used on the thread that created them, never the main thread, since opening may
// wait for the user.
class AddressBookModel {
public:
    using Persons = std::vector<std::shared_ptr<AddressBookPersonItem>>;
    using Groups = std::vector<std::shared_ptr<AddressBookGroupItem>>;
    using Source = std::function<std::shared_ptr<AddressBookBackend>()>;

    // What copyAddressBook opens. By default the vCard file named by $QUENTA_ADDRESS_BOOK, else
    // addressbook.vcf in the data folder (an absent file is an empty book). None: the default again.
    static void setAddressBookSource(Source source);
    // A newly opened book, once the access request was answered, whatever the answer.
    static std::shared_ptr<AddressBookBackend> copyAddressBook();
    // The person's item, or none when a date is given and the person was not changed after it
    // (strictly); the item's state tells whether it was created after the date.
    static std::shared_ptr<AddressBookPersonItem> readPerson(const AddressBookPerson& record, AddressBookDate date);

    AddressBookModel();

    // Every person (date none), or those created or changed after the date; none when the book
    // gives no list. A person that cannot be read is left out.
    std::optional<Persons> getContacts(AddressBookDate date) const;
    size_t getContactsCount() const;
    std::shared_ptr<AddressBookPersonItem> getContact(int32_t recordId) const;
    size_t getGroupsCount() const;
    std::optional<Groups> getGroups() const;
    std::shared_ptr<AddressBookGroupItem> getGroup(int32_t recordId) const;
    // The group's members, filtered by the date as above; none when the group does not exist or
    // has no member.
    std::optional<Persons> getContactsStartDateTime(int32_t groupId, AddressBookDate date) const;

private:
    std::shared_ptr<AddressBookBackend> m_addressBook;
};

}  // namespace quenta
