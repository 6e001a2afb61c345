/*
 * Copies an address book record into a plain item. Single properties are assigned one by one; the
 * list properties go through one of three converters, for texts, for dictionaries and for
 * accounts. Each converter turns an empty list into none and otherwise makes one labelled item per
 * value, in the record's order.
 */
#include "Core/Business/AddressBookPersonItem.h"

namespace quenta {

namespace {
AddressBookPersonItem::Values textValues(const std::vector<AddressBookValue>& values) {
    if (values.empty()) return std::nullopt;
    std::vector<std::shared_ptr<LabelAndMultiValueItem>> items;
    for (const auto& value : values) items.push_back(LabelAndMultiValueItem::initWithLabelAndString(value.label, value.text));
    return items;
}

AddressBookPersonItem::Values addressValues(const std::vector<AddressBookValue>& values) {
    if (values.empty()) return std::nullopt;
    std::vector<std::shared_ptr<LabelAndMultiValueItem>> items;
    for (const auto& value : values) items.push_back(LabelAndMultiValueItem::initWithLabelAndDictionary(value.label, value.parts));
    return items;
}

// An account is the user name under the service's name, and nothing unless both are there.
AddressBookPersonItem::Values accountValues(const std::vector<AddressBookValue>& values) {
    if (values.empty()) return std::nullopt;
    std::vector<std::shared_ptr<LabelAndMultiValueItem>> items;
    for (const auto& value : values) {
        LabelAndMultiValueItem::Parts account;
        const auto service = value.parts.find(AddressBookKeys::kService);
        const auto user = value.parts.find(AddressBookKeys::kUsername);
        // For the service "chat" and the user name "ann" the dictionary becomes {chat: ann}. Both
        // iterators are compared with end before use, because either key may be missing.
        if (service != value.parts.end() && user != value.parts.end()) account[service->second] = user->second;
        // Added even when the account dictionary stayed empty, so the list has as many items as
        // the record has values and the label is still passed on.
        items.push_back(LabelAndMultiValueItem::initWithLabelAndDictionary(value.label, std::move(account)));
    }
    return items;
}
}  // namespace

std::shared_ptr<AddressBookPersonItem> AddressBookPersonItem::initWithABRecordRef(const AddressBookPerson& record) {
    auto item = std::make_shared<AddressBookPersonItem>();
    item->loadFromABRecordRef(record);
    return item;
}

bool AddressBookPersonItem::loadFromABRecordRef(const AddressBookPerson& record) {
    m_RecordId = record.recordId;
    // The record's composite name is a plain string; an empty one becomes none, so readers can
    // test for a missing full name as they do for the other texts.
    m_FullName = record.compositeName.empty() ? Text() : Text(record.compositeName);
    m_FirstName = record.firstName;
    m_LastName = record.lastName;
    m_MiddleName = record.middleName;
    m_Prefix = record.prefix;
    m_Suffix = record.suffix;
    m_Nickname = record.nickname;
    m_FirstNamePhonetic = record.firstNamePhonetic;
    m_MiddleNamePhonetic = record.middleNamePhonetic;
    m_LastNamePhonetic = record.lastNamePhonetic;
    m_CompanyName = record.organization;
    m_Job = record.jobTitle;
    m_Department = record.department;
    m_Note = record.note;
    m_Birthday = record.birthday;
    m_CreationDate = record.creationDate;
    m_LastUpdateDate = record.modificationDate;
    m_Phones = textValues(record.phones);
    m_Emails = textValues(record.emails);
    m_Urls = textValues(record.urls);
    m_Addresses = addressValues(record.addresses);
    m_IMs = accountValues(record.instantMessages);
    m_Photo = record.image;
    // Matters for an item loaded again after a dated read. AddressBookModel::readPerson sets its
    // own state after this call, so the order there must stay.
    m_OprState = kReadWithoutDate;
    return true;
}

}  // namespace quenta
