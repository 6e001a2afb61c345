/*
 * Copies a group record into a plain item and, on request, opens a book of its own to read the
 * group's members.
 */
#include "Core/Business/AddressBookGroupItem.h"

#include "Core/Business/AddressBookModel.h"

namespace quenta {

std::shared_ptr<AddressBookGroupItem> AddressBookGroupItem::initWithABRecordRef(const AddressBookGroup& record) {
    auto item = std::make_shared<AddressBookGroupItem>();
    item->loadFromABRecordRef(record);
    return item;
}

bool AddressBookGroupItem::loadFromABRecordRef(const AddressBookGroup& record) {
    m_RecordId = record.recordId;
    m_GroupName = record.name;
    // Cleared first, so loading a memberless group into an item used before leaves no ids of the
    // earlier one.
    m_PersonIds.reset();
    if (!record.memberIds.empty()) m_PersonIds.emplace(record.memberIds.begin(), record.memberIds.end());
    return true;
}

const std::vector<std::shared_ptr<AddressBookPersonItem>>& AddressBookGroupItem::LoadMemberFromABAddressBook(
    AddressBookDate date) {
    if (!m_RecordId) return m_Members;
    AddressBookModel book;
    // An empty list still replaces the old members, as when no member changed after the date; an
    // absent result keeps them.
    if (auto members = book.getContactsStartDateTime(static_cast<int32_t>(*m_RecordId), date)) m_Members = std::move(*members);
    return m_Members;
}

}  // namespace quenta
