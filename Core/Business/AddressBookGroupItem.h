#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Business/AddressBookPersonItem.h"
#include "Platform/AddressBook/AddressBookBackend.h"

namespace quenta {

// A group of the phone's address book as a plain value: its id, name and member ids; its members
// are loaded on demand through a book of its own.
class AddressBookGroupItem {
public:
    static std::shared_ptr<AddressBookGroupItem> initWithABRecordRef(const AddressBookGroup& record);
    bool loadFromABRecordRef(const AddressBookGroup& record);
    // Fills m_Members with the group's members, filtered by the date as AddressBookModel reads
    // persons; they stay as they were when the group is gone or has no member.
    const std::vector<std::shared_ptr<AddressBookPersonItem>>& LoadMemberFromABAddressBook(AddressBookDate date);

    Number m_RecordId;
    std::string m_GroupName;
    std::optional<std::vector<int64_t>> m_PersonIds;  // none for a group without members
    std::vector<std::shared_ptr<AddressBookPersonItem>> m_Members;
};

}  // namespace quenta
