/*
 * Checks how AddressBookModel reads persons and groups out of an in-memory address book. Each test
 * fills `book` first; the model then reaches it through the source function that the fixture
 * installs. Filtered reads are compared as pairs of record id and m_OprState, where 0 stands for a
 * read without a date, 1 for a new person and 2 for a changed one.
 */
#include <gtest/gtest.h>

#include "Core/Business/AddressBookGroupItem.h"
#include "Core/Business/AddressBookModel.h"
#include "Platform/AddressBook/InMemoryAddressBook.h"

namespace quenta {
namespace {

class AddressBookModelTest : public ::testing::Test {
protected:
    AddressBookModelTest() {
        AddressBookModel::setAddressBookSource([this] { return book; });
    }
    // The source is set on the class, not on one model, and captures this fixture, so it must be
    // cleared before the fixture goes.
    ~AddressBookModelTest() override { AddressBookModel::setAddressBookSource(nullptr); }

    static AddressBookPerson person(int32_t id, AddressBookDate created, AddressBookDate modified) {
        AddressBookPerson result;
        result.recordId = id;
        result.creationDate = created;
        result.modificationDate = modified;
        return result;
    }

    // value() throws when there is no list, so a missing result fails the test instead of passing
    // for an empty one. The order of the persons is kept and compared too.
    static std::vector<std::pair<int64_t, int32_t>> idsAndStates(const std::optional<AddressBookModel::Persons>& persons) {
        std::vector<std::pair<int64_t, int32_t>> result;
        for (const auto& item : persons.value()) result.emplace_back(*item->m_RecordId, item->m_OprState);
        return result;
    }

    std::shared_ptr<InMemoryAddressBook> book = std::make_shared<InMemoryAddressBook>();
};

TEST_F(AddressBookModelTest, ADateKeepsThePersonsChangedStrictlyAfterItAndTellsNewFromChanged) {
    constexpr int64_t kDate = 1000;
    book->addPerson(person(1, 500, 1000));            // modified exactly at the date
    book->addPerson(person(2, std::nullopt, std::nullopt));  // no modification date
    book->addPerson(person(3, 1500, 1500));           // created and modified after
    book->addPerson(person(4, 500, 1001));            // created before, modified after
    book->addPerson(person(5, std::nullopt, 2000));   // modified after, creation unknown
    AddressBookModel model;

    // Of the persons modified after 1000, only 3 was also created after it (1500) and counts as
    // new. 4 was created at 500 and 5 has no creation date, so both count as changed.
    EXPECT_EQ(idsAndStates(model.getContacts(kDate)),
              (std::vector<std::pair<int64_t, int32_t>>{{3, 1}, {4, 2}, {5, 2}}));
    EXPECT_EQ(idsAndStates(model.getContacts(std::nullopt)),
              (std::vector<std::pair<int64_t, int32_t>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST_F(AddressBookModelTest, AnItemCopiesThePersonAndLeavesAbsentListsNone) {
    AddressBookPerson record = person(7, std::nullopt, std::nullopt);
    record.compositeName = "Ann Lee";
    record.lastName = "Lee";
    record.phones = {{AddressBookLabels::kMobile, "13900000001", {}}};
    record.addresses = {{std::nullopt, "", {{AddressBookKeys::kStreet, "1 Road"}}}};
    record.instantMessages = {{std::nullopt, "", {{AddressBookKeys::kService, "chat"}}},
                              {std::nullopt, "", {{AddressBookKeys::kService, "chat"}, {AddressBookKeys::kUsername, "ann"}}}};
    book->addPerson(record);

    const auto item = AddressBookModel().getContact(7);

    ASSERT_TRUE(item);
    EXPECT_EQ(item->m_FullName, "Ann Lee");
    EXPECT_EQ(item->m_LastName, "Lee");
    EXPECT_FALSE(item->m_FirstName);
    ASSERT_TRUE(item->m_Phones);
    EXPECT_EQ((*item->m_Phones)[0]->m_Label, AddressBookLabels::kMobile);
    EXPECT_EQ((*item->m_Phones)[0]->m_StringValue, "13900000001");
    EXPECT_FALSE(item->m_Emails);
    EXPECT_EQ((*item->m_Addresses)[0]->m_DictValue, (LabelAndMultiValueItem::Parts{{AddressBookKeys::kStreet, "1 Road"}}));
    ASSERT_EQ(item->m_IMs->size(), 2u);
    EXPECT_EQ((*item->m_IMs)[0]->m_DictValue, LabelAndMultiValueItem::Parts{});  // a service without user name
    // Service and user name fold into a single pair with the service as its key.
    EXPECT_EQ((*item->m_IMs)[1]->m_DictValue, (LabelAndMultiValueItem::Parts{{"chat", "ann"}}));
    EXPECT_FALSE(AddressBookModel().getContact(8));
}

TEST_F(AddressBookModelTest, AGroupsMembersAreReadInItsOrderSkippingAbsentOnes) {
    book->addPerson(person(1, 100, 100));
    book->addPerson(person(2, 100, 3000));
    // 99 names no person in the book. Reading the members skips it and gives 2, then 1, while the
    // group item below still lists it among its ids.
    book->addGroup({10, "Family", {2, 99, 1}});
    book->addGroup({11, "Empty", {}});
    AddressBookModel model;

    EXPECT_EQ(idsAndStates(model.getContactsStartDateTime(10, std::nullopt)),
              (std::vector<std::pair<int64_t, int32_t>>{{2, 0}, {1, 0}}));
    // Person 2 was modified at 3000 but created at 100, so it passes the date as changed; person
    // 1, modified at 100, drops out.
    EXPECT_EQ(idsAndStates(model.getContactsStartDateTime(10, 1000)), (std::vector<std::pair<int64_t, int32_t>>{{2, 2}}));
    // An empty group and an unknown one both give no list at all, so this result does not tell
    // them apart.
    EXPECT_FALSE(model.getContactsStartDateTime(11, std::nullopt));
    EXPECT_FALSE(model.getContactsStartDateTime(12, std::nullopt));
    const auto group = model.getGroup(10);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_PersonIds, (std::vector<int64_t>{2, 99, 1}));
    EXPECT_EQ(group->LoadMemberFromABAddressBook(std::nullopt).size(), 2u);
    EXPECT_FALSE(model.getGroup(11)->m_PersonIds);
    // The empty group is counted as well.
    EXPECT_EQ(model.getGroupsCount(), 2u);
}

TEST_F(AddressBookModelTest, ARefusedBookStillOpensAndReadsEmpty) {
    book->addPerson(person(1, 100, 100));
    // The book does hold a person, so the zeros below come from the refusal and not from an empty
    // book.
    book->setAccessGranted(false);

    AddressBookModel model;

    // The refusal still has to give a list, only an empty one, unlike the missing list of an empty
    // group.
    EXPECT_EQ(model.getContacts(std::nullopt)->size(), 0u);
    EXPECT_EQ(model.getContactsCount(), 0u);
}

}  // namespace
}  // namespace quenta
