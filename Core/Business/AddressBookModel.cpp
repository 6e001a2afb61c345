/*
 * Opens an address book and turns its person and group records into items. Constructing a model
 * opens the book through copyAddressBook, which takes the installed source or else the user's
 * vCard file and blocks until the access request is answered; the read methods then work on that
 * one book. Persons read in lists pass through readPerson, which applies the date filter, while
 * getContact converts its record directly. The installed source is shared by all models: replacing
 * it affects books opened later, not those already held.
 */
#include "Core/Business/AddressBookModel.h"

#include <cstdlib>
#include <future>
#include <mutex>

#include "Core/Business/AddressBookGroupItem.h"
#include "Platform/AddressBook/InMemoryAddressBook.h"
#include "Platform/AddressBook/VCardReader.h"
#include "Platform/AddressBook/VCardWriter.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {

namespace {
std::mutex sourceMutex;
// Being a function-local static, the source is built on first use, so it can be installed even
// during static initialisation. Callers hold sourceMutex while they use the returned reference.
AddressBookModel::Source& installedSource() {
    static AddressBookModel::Source source;
    return source;
}

// The user's exported phone book; what cannot be read is left out and told on standard error (the
// system keeps no log). No file is an empty book, nothing to tell.
std::shared_ptr<AddressBookBackend> userVCardFile() {
    const std::filesystem::path path = VCardWriter::phoneBookPath();
    std::error_code error;
    // With the error code overload a failed check returns false instead of throwing, so a path
    // that cannot be examined gives an empty book too.
    if (!std::filesystem::exists(path, error)) return std::make_shared<InMemoryAddressBook>();
    auto result = VCardReader::readFile(path);
    for (const auto& problem : result.problems) {
        StderrReport::line(VCardReader::describe(problem, path));
    }
    return std::make_shared<InMemoryAddressBook>(std::move(result.persons));
}
}  // namespace

void AddressBookModel::setAddressBookSource(Source source) {
    std::lock_guard lock(sourceMutex);
    installedSource() = std::move(source);
}

std::shared_ptr<AddressBookBackend> AddressBookModel::copyAddressBook() {
    Source source;
    {
        std::lock_guard lock(sourceMutex);
        // Copied under the lock and called after its release, so a slow source does not hold up
        // setAddressBookSource and may even call it without deadlock.
        source = installedSource();
    }
    auto book = source ? source() : userVCardFile();
    std::promise<void> answered;
    // The callback refers to the local promise, which the wait below keeps alive until the answer
    // arrives. It has to be called exactly once: without a call the wait never ends, and a second
    // set_value would throw.
    book->requestAccess([&answered](bool) { answered.set_value(); });
    answered.get_future().wait();
    return book;
}

std::shared_ptr<AddressBookPersonItem> AddressBookModel::readPerson(const AddressBookPerson& record,
                                                                    AddressBookDate date) {
    if (!date) return AddressBookPersonItem::initWithABRecordRef(record);
    // The comparison is strict: for date 100, a person modified at 100 is skipped and one modified
    // at 101 is read. A record without a modification date is skipped too, whatever its creation
    // date.
    if (!record.modificationDate || *record.modificationDate <= *date) return nullptr;
    auto item = AddressBookPersonItem::initWithABRecordRef(record);
    const bool created = record.creationDate && *record.creationDate > *date;
    // Set after the load, which resets the state to kReadWithoutDate. For date 100 and a change at
    // 120, creation at 110 gives created, while creation at 90 or no creation date gives changed.
    item->m_OprState = created ? AddressBookPersonItem::kCreatedAfterDate : AddressBookPersonItem::kChangedAfterDate;
    return item;
}

AddressBookModel::AddressBookModel() : m_addressBook(copyAddressBook()) {}

std::optional<AddressBookModel::Persons> AddressBookModel::getContacts(AddressBookDate date) const {
    const auto records = m_addressBook->copyArrayOfAllPeople();
    if (!records) return std::nullopt;
    Persons persons;
    for (const auto& record : *records) {
        try {
            // A null item means the date filter left the person out.
            if (auto item = readPerson(record, date)) persons.push_back(std::move(item));
        } catch (const std::exception&) {
            // A person that cannot be read is left out; the others are still read.
        }
    }
    return persons;
}

size_t AddressBookModel::getContactsCount() const { return m_addressBook->personCount(); }

std::shared_ptr<AddressBookPersonItem> AddressBookModel::getContact(int32_t recordId) const {
    const auto record = m_addressBook->personWithRecordID(recordId);
    return record ? AddressBookPersonItem::initWithABRecordRef(*record) : nullptr;
}

size_t AddressBookModel::getGroupsCount() const { return m_addressBook->groupCount(); }

std::optional<AddressBookModel::Groups> AddressBookModel::getGroups() const {
    const auto records = m_addressBook->copyArrayOfAllGroups();
    if (!records) return std::nullopt;
    Groups groups;
    for (const auto& record : *records) groups.push_back(AddressBookGroupItem::initWithABRecordRef(record));
    return groups;
}

std::shared_ptr<AddressBookGroupItem> AddressBookModel::getGroup(int32_t recordId) const {
    const auto record = m_addressBook->groupWithRecordID(recordId);
    return record ? AddressBookGroupItem::initWithABRecordRef(*record) : nullptr;
}

std::optional<AddressBookModel::Persons> AddressBookModel::getContactsStartDateTime(int32_t groupId,
                                                                                 AddressBookDate date) const {
    const auto group = m_addressBook->groupWithRecordID(groupId);
    if (!group || group->memberIds.empty()) return std::nullopt;
    Persons persons;
    for (const int32_t memberId : group->memberIds) {
        const auto record = m_addressBook->personWithRecordID(memberId);
        // An id in the group's list for which the book gives no person is passed over, so the
        // result can be shorter than memberIds.
        if (!record) continue;
        if (auto item = readPerson(*record, date)) persons.push_back(std::move(item));
    }
    return persons;
}

}  // namespace quenta
