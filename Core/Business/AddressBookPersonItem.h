#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Business/LabelAndMultiValueItem.h"
#include "Platform/AddressBook/AddressBookPerson.h"

namespace quenta {

// A person of the phone's address book as a plain value the rest of the system reads without the
// address book: every property copied when it is loaded. A list property is none when the person
// has no value of it.
class AddressBookPersonItem {
public:
    using Values = std::optional<std::vector<std::shared_ptr<LabelAndMultiValueItem>>>;

    // How the person was read: without a date, or created or changed after the date asked for.
    static constexpr int32_t kReadWithoutDate = 0;
    static constexpr int32_t kCreatedAfterDate = 1;
    static constexpr int32_t kChangedAfterDate = 2;

    static std::shared_ptr<AddressBookPersonItem> initWithABRecordRef(const AddressBookPerson& record);
    // Fills every field from the record; the state becomes kReadWithoutDate.
    bool loadFromABRecordRef(const AddressBookPerson& record);

    Number m_RecordId;
    Text m_FullName;
    Text m_FirstName, m_MiddleName, m_LastName, m_Prefix, m_Suffix, m_Nickname;
    Text m_FirstNamePhonetic, m_LastNamePhonetic, m_MiddleNamePhonetic;
    Text m_CompanyName, m_Job, m_Department, m_Note;
    Number m_Birthday, m_CreationDate, m_LastUpdateDate;
    Values m_Phones, m_Emails, m_Urls, m_Addresses, m_IMs;
    std::optional<Bytes> m_Photo;
    int32_t m_OprState = kReadWithoutDate;
};

}  // namespace quenta
