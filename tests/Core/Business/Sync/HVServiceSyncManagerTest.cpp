/*
 * Checks how the phone book is imported into the contact database. The fixture puts an in-memory
 * book behind AddressBookModel and counts the contact updates announced. A test fills the book,
 * calls importAddrBookToDataBase() and compares the stored contacts, the return value, which tells
 * whether something new was imported, and the number of announcements. The cases cover the choice
 * and cleaning of numbers, the mapping of labels, repeated imports, the other card fields, and a
 * book that is empty or may not be read.
 */
#include <gtest/gtest.h>

#include "Core/Business/AddressBookModel.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/AddressBook/InMemoryAddressBook.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

namespace L = AddressBookLabels;

// The address-book import over a book kept in memory and the user's real main file.
class AddressBookImportTest : public test::BusinessStoreFixture {
protected:
    // The source hands out the same book at each call, so persons added later in a test are seen
    // by the next import. The cache is emptied so that contacts of a test before do not count.
    AddressBookImportTest() {
        AddressBookModel::setAddressBookSource([this] { return book; });
        HVContactBuzManager::resetCache();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++updates; },
                                          HVContactBuzManager::kContacterUpdate);
    }
    ~AddressBookImportTest() override {
        AddressBookModel::setAddressBookSource(nullptr);
        HVContactBuzManager::resetCache();
    }

    static AddressBookPerson person(int32_t id, AddressBookText last, AddressBookText first,
                                    std::vector<AddressBookValue> phones) {
        AddressBookPerson result;
        result.recordId = id;
        result.lastName = std::move(last);
        result.firstName = std::move(first);
        result.phones = std::move(phones);
        return result;
    }

    // Each stored contact (by phone-book person) with its alias, mark and ways as
    // "name/type/value".
    std::map<int64_t, std::vector<std::string>> storedByPerson() const {
        // Groups by phone-book person, with 0 for a contact linked to none. Two contacts of one
        // person would land in the same list and fail the comparison. A missing mark prints as 9,
        // which keeps it apart from a real 0.
        std::map<int64_t, std::vector<std::string>> result;
        for (const auto& contact : HVContacterDataManager().getAllContact()) {
            auto& line = result[contact->abPersonID().value_or(0)];
            const auto& local = contact->inActivedCard();
            line.push_back(local->alias().value_or("-") + " mark " + std::to_string(contact->mark().value_or(9)));
            for (const auto& way : local->contactWayList()) {
                line.push_back(way->name().value_or("") + "/" + std::to_string(way->type().value_or(0)) + "/" +
                               way->value().value_or(""));
            }
            // Each use of this helper also checks that the import fills the local card and leaves
            // the activated one, of type 1, without ways.
            EXPECT_EQ(contact->activedCard()->type(), 1);
            EXPECT_TRUE(contact->activedCard()->contactWayList().empty());
        }
        return result;
    }

    std::shared_ptr<InMemoryAddressBook> book = std::make_shared<InMemoryAddressBook>();
    int updates = 0;
};

TEST_F(AddressBookImportTest, TheImportTable) {
    // The dashes go, so 139-0000-0001 becomes 13900000001, and the work number is dropped because
    // it is a landline. The fax label keeps a mobile number as type 5. Family name and given name
    // join to 张三.
    book->addPerson(person(1, "张", "三", {{L::kMobile, "139-0000-0001", {}}, {L::kWork, "010-1234567", {}},
                                          {L::kHomeFax, "13900000009", {}}}));
    // Neither number is a mobile one, so this person gets no contact, just like person 5 who has
    // no number.
    book->addPerson(person(2, "Landline", "Only", {{L::kHome, "010-7654321", {}}, {L::kMain, "02012345678", {}}}));
    // A missing label and a label of the user's own both become type 99, and the +86 prefix is
    // kept.
    book->addPerson(person(3, std::nullopt, "Solo", {{std::nullopt, "+8613900000003", {}}, {"own label", "13900000004", {}}}));
    book->addPerson(person(4, "Lee", std::nullopt, {{L::kIPhone, "13900000005", {}}}));
    book->addPerson(person(5, "No", "Phone", {}));
    // Spaces, brackets, dashes and dots are removed from the numbers, while a leading plus stays.
    book->addPerson(person(6, "Spaced", std::nullopt, {{L::kMobile, "+86 139 0000 0021", {}}, {L::kWork, "(139) 0000-0022", {}},
                                                     {L::kHome, "139.0000.0023", {}}}));

    EXPECT_TRUE(HVServiceSyncManager::getInstance()->importAddrBookToDataBase());

    EXPECT_EQ(storedByPerson(), (std::map<int64_t, std::vector<std::string>>{
                                    {1, {"张三 mark 0", "手机/1/13900000001", "传真/5/13900000009"}},
                                    {3, {"Solo mark 0", "其它电话/99/+8613900000003", "其它电话/99/13900000004"}},
                                    {4, {"Lee mark 0", "手机/1/13900000005"}},
                                    {6, {"Spaced mark 0", "手机/1/+8613900000021", "办公电话/4/13900000022",
                                         "家庭电话/3/13900000023"}},
                                }));
    // The four contacts are announced together, once for the whole import.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(HVContactBuzManager().getAllContact()->size(), 4u);
}

TEST_F(AddressBookImportTest, PersonsAlreadyLinkedAreSkippedAlsoWhenTheirContactWasDeleted) {
    book->addPerson(person(1, "A", "a", {{L::kMobile, "13900000001", {}}}));
    book->addPerson(person(2, "B", "b", {{L::kMobile, "13900000002", {}}}));
    ASSERT_TRUE(HVServiceSyncManager::getInstance()->importAddrBookToDataBase());
    const auto first = HVContactBuzManager().findContactWithMobile(std::string("13900000001"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(HVContactBuzManager().deleteContactWithID(first->contactID()));

    // Person 1 has no contact any more but is still known as linked, so deleting a contact does
    // not bring it back with the next import.
    EXPECT_FALSE(HVServiceSyncManager::getInstance()->importAddrBookToDataBase());  // nothing new
    book->addPerson(person(3, "C", "c", {{L::kMobile, "13900000003", {}}}));
    EXPECT_TRUE(HVServiceSyncManager::getInstance()->importAddrBookToDataBase());

    auto stored = storedByPerson();
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored.count(2) && stored.count(3));
    // The set of linked persons keeps id 1 although two contacts, those of persons 2 and 3, are
    // left.
    EXPECT_EQ(HVDatabaseManager::getInstance()->getContacterDatabase().getAbPersonIdSet(), (std::set<int64_t>{1, 2, 3}));
}

TEST_F(AddressBookImportTest, TheLocalCardTakesTheCompanyJobBirthdayNoteAndFirstStreet) {
    AddressBookPerson full = person(8, "Wu", "Di", {{L::kMobile, "13900000008", {}}});
    full.organization = "Acme";
    full.jobTitle = "Lead";
    full.birthday = 482112000000;
    full.note = "note";
    // The city stands before the street, so the street has to be found by its key and not by its
    // place. It ends up in the card's district as "1 Road"; the second address is not used.
    full.addresses = {{std::nullopt, "", {{AddressBookKeys::kCity, "Town"}, {AddressBookKeys::kStreet, "1 Road"}}},
                      {std::nullopt, "", {{AddressBookKeys::kStreet, "2 Road"}}}};
    book->addPerson(full);

    ASSERT_TRUE(HVServiceSyncManager::getInstance()->importAddrBookToDataBase());

    const auto card = HVContacterDataManager().getAllContact().at(0)->inActivedCard();
    EXPECT_EQ(card->firstName(), "Di");
    EXPECT_EQ(card->lastName(), "Wu");
    EXPECT_EQ(card->company(), "Acme");
    EXPECT_EQ(card->position(), "Lead");
    EXPECT_EQ(card->birthday(), 482112000000);
    EXPECT_EQ(card->remark(), "note");
    EXPECT_EQ(card->district(), "1 Road");
}

TEST_F(AddressBookImportTest, AnEmptyOrRefusedBookImportsNothing) {
    EXPECT_FALSE(HVServiceSyncManager::getInstance()->importAddrBookToDataBase());
    // This person would be imported from a readable book, so the second false comes from the
    // refused access and not from an empty book.
    book->addPerson(person(1, "A", "a", {{L::kMobile, "13900000001", {}}}));
    book->setAccessGranted(false);
    EXPECT_FALSE(HVServiceSyncManager::getInstance()->importAddrBookToDataBase());
    EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace quenta
