/*
 * Checks the store of the user's own card by writing through it and reading the result back. Cards
 * go in through saveMySelfCard or updateMySelfCard and come out through findMySelfCard, or through
 * findMySelfCardWillSync, which returns the card only while it is marked as changed. Both writes
 * fill the card's id into the object passed in, and the separate photo and signature updates then
 * take that id. The last test makes the database refuse writes, to show that a save is stored
 * whole or not at all.
 */
#include "Core/DB/DAO-NEW/HVMyselfCardDatabase.h"

#include "tests/Core/DB/DAO-NEW/StoreTestFixture.h"

namespace quenta {
namespace {

// The type is mobile even for the mail address in serverCard. A bindingType of std::nullopt leaves
// the way without a binding, so a test can see what the store puts in its place.
std::shared_ptr<HVModelContactWay> way(const std::string& value, Number bindingType) {
    auto way = std::make_shared<HVModelContactWay>();
    way->setType(HVModelContactWay::kTypeMobile);
    way->setValue(value);
    way->setBindingType(bindingType);
    return way;
}

// Keeps the order of the list, so a comparison checks the order of the ways as well as their
// values. A way without a value still takes its place, as "(none)".
std::vector<std::string> valuesOf(const HVMyselfCardDatabase::WayList& ways) {
    std::vector<std::string> values;
    for (const auto& way : ways) values.push_back(way->value().value_or("(none)"));
    return values;
}

class HVMyselfCardDatabaseTest : public test::ContactStoreTest {
protected:
    HVMyselfCardDatabase store() { return manager().getMyselfCardDatabase(); }

    // Leaves cardID and mark unset, as the store has to fill in the first and the tests of changes
    // depend on the second. The three ways cover binding 1, binding 0 and no binding, which a
    // later save treats differently.
    HVModelMySelfCard serverCard() {
        HVModelMySelfCard card;
        card.serverID = 500;
        card.userID = 600;
        card.alias = "Li";
        card.sign = "hello";
        card.contactWayList = {way("13800000009", 1), way("li@example.com", 0), way("13800000010", std::nullopt)};
        return card;
    }
};

TEST_F(HVMyselfCardDatabaseTest, AnEmptyStoreHasNoCard) {
    // With nothing stored the finders return an empty result instead of throwing.
    EXPECT_FALSE(store().findMySelfCard());
    EXPECT_FALSE(store().findMySelfCardWillSync());
    EXPECT_TRUE(store().findAllCardWays().empty());
}

TEST_F(HVMyselfCardDatabaseTest, TheFirstSaveStoresTheCardWithAllItsWays) {
    HVModelMySelfCard card = serverCard();
    store().saveMySelfCard(card);
    // The save writes the new id into the caller's card; the read below must show the same one.
    ASSERT_TRUE(card.cardID);

    const auto read = store().findMySelfCard();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cardID, card.cardID);
    EXPECT_EQ(read->serverID, 500);
    EXPECT_EQ(read->userID, 600);
    EXPECT_EQ(read->alias, "Li");
    EXPECT_EQ(read->birthday, std::nullopt);
    EXPECT_EQ(read->mark, std::nullopt);
    EXPECT_EQ(valuesOf(read->contactWayList),
              (std::vector<std::string>{"13800000009", "li@example.com", "13800000010"}));
    EXPECT_EQ(read->contactWayList[2]->bindingType(), 0);  // stored without one
    EXPECT_EQ(read->contactWayList[2]->regType(), 0);
    EXPECT_EQ(read->contactWayList[0]->type(), HVModelContactWay::kTypeMobile);
}

// Fills and compares the card through the same tables of member pointers, so a field listed there
// is both written and checked. headerPhotoResID is not listed because a save leaves it alone;
// updateMySelfCardPhoto sets it instead.
TEST_F(HVMyselfCardDatabaseTest, EveryOwnCardColumnIsReadIntoItsOwnField) {
    // A distinct value in every column, so that two columns read into each other's fields show.
    Text HVModelMySelfCard::*const texts[] = {
            &HVModelMySelfCard::alias,    &HVModelMySelfCard::firstName, &HVModelMySelfCard::lastName,
            &HVModelMySelfCard::sign,     &HVModelMySelfCard::company,   &HVModelMySelfCard::position,
            &HVModelMySelfCard::district, &HVModelMySelfCard::remark,    &HVModelMySelfCard::school,
            &HVModelMySelfCard::grade,
    };
    Number HVModelMySelfCard::*const numbers[] = {
            &HVModelMySelfCard::serverID, &HVModelMySelfCard::userID,   &HVModelMySelfCard::headerPhotoType,
            &HVModelMySelfCard::sex,      &HVModelMySelfCard::birthday,
    };
    HVModelMySelfCard card;
    for (size_t n = 0; n < std::size(texts); ++n) card.*texts[n] = "text " + std::to_string(n);
    // The numbers run from 2 to 6: serverID 2, userID 3, headerPhotoType 4, sex 5, birthday 6.
    // None is 0, which an unset number can read back as, like the binding type in the test above.
    for (size_t n = 0; n < std::size(numbers); ++n) card.*numbers[n] = int64_t(2 + n);
    auto own = way("13800000009", 0);
    own->setName("way name");
    own->setRegType(7);
    card.contactWayList = {own};
    store().updateMySelfCard(card);  // marked changed, so the read below finds it
    // Has to follow the update, which fills in card.cardID. Setting the photo leaves the mark of
    // the change in place, so the read below still finds the card.
    store().updateMySelfCardPhoto("photo", card.cardID);

    const auto read = store().findMySelfCardWillSync();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cardID, card.cardID);
    for (const auto field : texts) EXPECT_EQ((*read).*field, card.*field);
    for (const auto field : numbers) EXPECT_EQ((*read).*field, card.*field);
    EXPECT_EQ(read->headerPhotoResID, "photo");
    ASSERT_EQ(read->contactWayList.size(), 1u);
    const auto& readWay = *read->contactWayList[0];
    // The way was given no card id here; the save ties it to its card.
    EXPECT_EQ(readWay.cardID(), card.cardID);
    EXPECT_EQ(readWay.name(), "way name");
    EXPECT_EQ(readWay.value(), "13800000009");
    EXPECT_EQ(readWay.type(), HVModelContactWay::kTypeMobile);
    EXPECT_EQ(readWay.bindingType(), 0);
    EXPECT_EQ(readWay.regType(), 7);
}

TEST_F(HVMyselfCardDatabaseTest, ALaterSaveKeepsTheStoredIdsAndBoundWaysAndReplacesTheOthers) {
    HVModelMySelfCard first = serverCard();
    store().saveMySelfCard(first);

    HVModelMySelfCard edited;
    // These three ids differ from the stored ones and must lose: the save puts the stored ids back
    // into edited.
    edited.cardID = 999;
    edited.serverID = 1;
    edited.userID = 2;
    edited.alias = "Li Lei";
    // A birthday of 0 is a value and must come back as 0, not as an unset birthday.
    edited.birthday = 0;
    // A card saved with mark 2 is one that findMySelfCardWillSync returns.
    edited.mark = 2;
    // Of these four the store takes the unbound way and the one with binding 0, and drops those
    // with bindings 1 and 3.
    edited.contactWayList = {way("13800000011", std::nullopt), way("13800000012", 0), way("bound elsewhere", 1),
                             way("other binding", 3)};
    store().saveMySelfCard(edited);
    EXPECT_EQ(edited.cardID, first.cardID);
    EXPECT_EQ(edited.serverID, 500);
    EXPECT_EQ(edited.userID, 600);

    auto read = store().findMySelfCardWillSync();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->alias, "Li Lei");
    EXPECT_EQ(read->serverID, 500);
    EXPECT_EQ(read->birthday, 0);
    // 13800000009 has binding 1 and survives from the first save. The other two old ways are gone,
    // and the two accepted new ones follow it.
    EXPECT_EQ(valuesOf(read->contactWayList), (std::vector<std::string>{"13800000009", "13800000011", "13800000012"}));
    EXPECT_EQ(count("myself_card"), 1);

    // The card read back carries no mark: saving it marks the row in step again.
    store().saveMySelfCard(*read);
    EXPECT_FALSE(store().findMySelfCardWillSync());
    // The card read back contains the bound way, so this also shows that saving it again does not
    // store that way twice.
    EXPECT_EQ(valuesOf(store().findMySelfCard()->contactWayList), valuesOf(read->contactWayList));
}

// The two single-field writes differ: a new photo does not mark the card as changed, a new
// signature does. A full save then clears the mark but leaves the stored photo as it was.
TEST_F(HVMyselfCardDatabaseTest, SignatureAndPhotoAreSetOnTheirOwn) {
    HVModelMySelfCard card = serverCard();
    store().saveMySelfCard(card);

    store().updateMySelfCardPhoto("photo-1", card.cardID);
    EXPECT_FALSE(store().findMySelfCardWillSync());
    EXPECT_EQ(store().findMySelfCard()->headerPhotoResID, "photo-1");

    store().updateSign("new sign", card.cardID);
    auto changed = store().findMySelfCardWillSync();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->sign, "new sign");

    changed->headerPhotoResID = "not written by a save";
    store().saveMySelfCard(*changed);
    EXPECT_FALSE(store().findMySelfCardWillSync());
    EXPECT_EQ(store().findMySelfCard()->headerPhotoResID, "photo-1");
}

TEST_F(HVMyselfCardDatabaseTest, ACardChangedBeforeAnyWasStoredIsStillSent) {
    HVModelMySelfCard card;
    card.alias = "typed before the first download";
    // With no row to change, the update stores the card, and it writes mark 2 into the caller's
    // object as well as into the row.
    store().updateMySelfCard(card);
    EXPECT_EQ(card.mark, 2);
    auto pending = store().findMySelfCardWillSync();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->alias, "typed before the first download");
}

TEST_F(HVMyselfCardDatabaseTest, AFailedStepOfASaveUndoesTheWholeSave) {
    HVModelMySelfCard card = serverCard();
    store().saveMySelfCard(card);
    // From here on a save cannot insert its ways. The new alias must be undone along with the rest
    // of the save, so the reads below look at the card row and at the ways.
    refuse("insert", "myself_card_way");

    HVModelMySelfCard edited = serverCard();
    edited.alias = "lost";
    EXPECT_EQ(test::thrownName([&] { store().updateMySelfCard(edited); }), "HVMyselfCardDatabase exception");
    const auto read = store().findMySelfCard();
    EXPECT_EQ(read->alias, "Li");
    EXPECT_EQ(read->contactWayList.size(), 3u);  // the old ways were not deleted for good
    EXPECT_FALSE(store().findMySelfCardWillSync());

    // Inside a transaction of the manager the failure rolls the caller's other writes back too.
    const bool committed = manager().inTransactionCatchException([&] {
        store().updateSign("inside", card.cardID);
        store().updateMySelfCard(edited);
    });
    EXPECT_FALSE(committed);
    EXPECT_EQ(store().findMySelfCard()->sign, "hello");

    // Now the card row itself cannot be updated, so the single-field writes must report their
    // failure with the same exception name as a full save.
    refuse("update", "myself_card");
    EXPECT_EQ(test::thrownName([&] { store().updateSign("x", card.cardID); }), "HVMyselfCardDatabase exception");
    EXPECT_EQ(test::thrownName([&] { store().updateMySelfCardPhoto("x", card.cardID); }),
              "HVMyselfCardDatabase exception");
}

}  // namespace
}  // namespace quenta
