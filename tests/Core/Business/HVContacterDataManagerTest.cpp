/*
 * Checks how HVContacterDataManager keeps a contact together with its two cards and their mobile
 * ways through insert, read, update, deletion mark and clearing. The tests drive the manager for
 * the behaviour under test, and go straight to the contacter database where they need rows the
 * manager would refuse or want to see rows it would leave out. Ids are assigned on insert, so a
 * contact is inserted before it is updated, deleted or looked up.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVContacterDataManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

class HVContacterDataManagerTest : public test::BusinessStoreFixture {
protected:
    // A contact new here, not yet sent to the service.
    static HVModelContact unsent() {
        HVModelContact result;
        result.setMark(0);
        return result;
    }

    // A contact whose cards each hold one mobile way; no card for an empty number.
    static HVModelContact contact(const std::string& localMobile, const std::string& serverMobile) {
        HVModelContact result = unsent();
        // The local number goes on the inactive card and the service's number on the active one,
        // so a swap of the two cards shows up as the wrong number in a test.
        if (!localMobile.empty()) result.setInActivedCard(HVModelContactCard::cardWithMobile(localMobile, "local"));
        if (!serverMobile.empty()) result.setActivedCard(HVModelContactCard::cardWithMobile(serverMobile, "server"));
        return result;
    }

    // A null card gives an empty list, just like a card without ways. Where the difference
    // matters, a test checks the card pointer as well.
    static std::vector<std::string> wayValues(const std::shared_ptr<HVModelContactCard>& card) {
        std::vector<std::string> values;
        if (!card) return values;
        for (const auto& way : card->contactWayList()) values.push_back(way->value().value_or(""));
        return values;
    }

    HVContacterDataManager contacts;
};

TEST_F(HVContacterDataManagerTest, AnInsertedContactComesBackWithBothCardsAndTheirWays) {
    HVModelContact inserted = contact("13900000010", "13900000011");

    const Number id = contacts.insertContact(inserted);

    ASSERT_TRUE(id);
    // The insert writes the new ids back into its argument: the contact gets its own id, its cards
    // get the contact's id, and the ways get their card's id.
    EXPECT_EQ(inserted.contactID(), id);
    EXPECT_EQ(inserted.activedCard()->contactID(), id);
    EXPECT_EQ(inserted.activedCard()->contactWayList()[0]->cardID(), inserted.activedCard()->cardID());
    const auto stored = contacts.getContactByContactId(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(wayValues(stored->inActivedCard()), std::vector<std::string>{"13900000010"});
    EXPECT_EQ(wayValues(stored->activedCard()), std::vector<std::string>{"13900000011"});
}

TEST_F(HVContacterDataManagerTest, AContactWithoutAnyWayIsNotStored) {
    HVModelContact empty = unsent();
    empty.setActivedCard(std::make_shared<HVModelContactCard>());

    EXPECT_FALSE(contacts.insertContact(empty));

    // Looks at the raw rows because getAllContact leaves out contacts without cards, so an empty
    // list from it would not prove that nothing was stored.
    EXPECT_TRUE(HVDatabaseManager::getInstance()->getContacterDatabase().loadRawContactList().empty());
}

TEST_F(HVContacterDataManagerTest, AllContactsLeaveOutContactsWithoutCardsAndCardsOfOtherTypes) {
    HVModelContact withCards = contact("13900000010", "13900000011");
    contacts.insertContact(withCards);
    const auto store = HVDatabaseManager::getInstance()->getContacterDatabase();
    store.insertContactInfo(unsent());  // no card
    const Number oddId = store.insertContactInfo(unsent());
    HVModelContactCard oddCard;
    oddCard.setContactID(oddId);
    // Type 5 belongs to neither card slot. The contact still counts as having a card and is
    // listed, but with both slots null.
    oddCard.setType(5);
    store.insertContactCard(oddCard);

    const auto all = contacts.getAllContact();

    // Three contacts are stored: one with both cards, one without a card and one with the odd
    // card. Leaving out the second gives 2.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->contactID(), withCards.contactID());
    EXPECT_EQ(wayValues(all[0]->activedCard()), std::vector<std::string>{"13900000011"});
    EXPECT_EQ(wayValues(all[0]->inActivedCard()), std::vector<std::string>{"13900000010"});
    EXPECT_EQ(all[1]->contactID(), oddId);
    EXPECT_FALSE(all[1]->activedCard());
    EXPECT_FALSE(all[1]->inActivedCard());
}

TEST_F(HVContacterDataManagerTest, AnUpdateWithoutAServerCardStoresAnEmptyOneAndDropsItsWays) {
    HVModelContact original = contact("13900000010", "13900000011");
    contacts.insertContact(original);
    // Read before the update, both because updateContact takes the stored state as its second
    // argument and because its card ids are compared with the later ones.
    const auto stored = contacts.getContactByContactId(original.contactID());
    HVModelContact record = contact("13900000020", "");
    record.setContactID(original.contactID());

    contacts.updateContact(record, stored);

    const auto updated = contacts.getContactByContactId(original.contactID());
    ASSERT_TRUE(updated->activedCard());
    // The same card id shows that the stored row was emptied in place, not deleted and replaced by
    // a new card.
    EXPECT_EQ(updated->activedCard()->cardID(), stored->activedCard()->cardID());
    EXPECT_TRUE(wayValues(updated->activedCard()).empty());
    EXPECT_EQ(updated->inActivedCard()->cardID(), stored->inActivedCard()->cardID());
    EXPECT_EQ(wayValues(updated->inActivedCard()), std::vector<std::string>{"13900000020"});
    // The empty card goes to the store alone; the caller's record is left without a server card.
    EXPECT_FALSE(record.activedCard());
}

TEST_F(HVContacterDataManagerTest, AnUpdateOfAContactWithoutStoredCardsInsertsBoth) {
    // Inserted through the database, since the manager's insertContact turns down a contact that
    // has no way.
    const Number id = HVDatabaseManager::getInstance()->getContacterDatabase().insertContactInfo(unsent());
    HVModelContact record = contact("", "13900000011");
    record.setContactID(id);

    contacts.updateContact(record, contacts.getContactByContactId(id));

    const auto updated = contacts.getContactByContactId(id);
    EXPECT_EQ(wayValues(updated->activedCard()), std::vector<std::string>{"13900000011"});
    ASSERT_TRUE(updated->inActivedCard());
    // The side missing from the record is stored too, as a card without ways, so the contact ends
    // up with both cards.
    EXPECT_TRUE(wayValues(updated->inActivedCard()).empty());
}

TEST_F(HVContacterDataManagerTest, DeletedContactsWithoutServerIdAreCleared) {
    HVModelContact local = contact("13900000010", "");
    contacts.insertContact(local);
    contacts.deleteContactWithID(local.contactID(), true);
    ASSERT_TRUE(contacts.getAllContact().empty());
    // Deleting with true leaves the row in place: the contact drops out of the full list but can
    // still be read by its id until the clearing below.
    ASSERT_TRUE(contacts.getContactByContactId(local.contactID()));

    EXPECT_TRUE(contacts.clearContactByDelMarkAndServerNil());

    EXPECT_FALSE(contacts.getContactByContactId(local.contactID()));
}

}  // namespace
}  // namespace quenta
