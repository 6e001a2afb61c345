/*
 * Tests the store of contacts, whose data form a tree: a contact row, up to one card of type 0 and
 * one of type 1 in these tests, and the ways of each card. The fixture inserts such trees from the
 * top down, since every child needs the id returned for its parent, and direct queries inspect the
 * rows behind the store. The tests cover reading, column mapping, updates, deletion, the choice of
 * contacts to sync and registration marks. A settable clock makes the written times predictable,
 * and refused statements show that a failed operation is undone as a whole.
 */
#include "Core/DB/DAO-NEW/HVContacterDatabase.h"

#include "tests/Core/DB/DAO-NEW/StoreTestFixture.h"

namespace quenta {
namespace {

// One way of a test card. Without a regType the insert stores 0.
struct WaySpec {
    std::string value;
    Number regType;
};

class HVContacterDatabaseTest : public test::ContactStoreTest {
protected:
    HVContacterDatabase store() { return manager().getContacterDatabase(); }

    // Stores a contact row and, for each non-empty list, a card of that type with those ways.
    int64_t storeContact(Number abPersonID, Number serverID, Number mark, const std::vector<WaySpec>& localWays,
                         const std::vector<WaySpec>& activeWays = {}) {
        HVModelContact contact;
        contact.setAbPersonID(abPersonID);
        contact.setServerID(serverID);
        contact.setMark(mark);
        const int64_t contactID = *store().insertContactInfo(contact);
        for (const auto& [type, ways] : {std::pair{0, localWays}, std::pair{1, activeWays}}) {
            // An empty list creates no card at all, so a contact stored with both lists empty has
            // only its own row.
            if (ways.empty()) continue;
            HVModelContactCard card;
            card.setContactID(contactID);
            card.setType(type);
            card.setAlias("card " + std::to_string(type));
            const Number cardID = store().insertContactCard(card);
            for (const WaySpec& spec : ways) {
                HVModelContactWay way;
                way.setCardID(cardID);
                way.setType(HVModelContactWay::kTypeMobile);
                way.setValue(spec.value);
                way.setRegType(spec.regType);
                store().insertContactWay(way);
            }
        }
        return contactID;
    }
    // A count of 0 means no cards; -1 means that the query gave no value.
    int64_t cardsOf(int64_t contactID) {
        return integer("select count(*) from contact_card where contact_id=" + std::to_string(contactID)).value_or(-1);
    }
    // Reaches the ways through the cards, so ways whose card is gone are not counted. Tests of
    // deletion therefore also count the whole contact_way table.
    int64_t waysOf(int64_t contactID) {
        return integer("select count(*) from contact_way where card_id in (select id from contact_card where "
                       "contact_id=" + std::to_string(contactID) + ")")
            .value_or(-1);
    }
    // Returns the contact ids in the order the store chose them, because the order matters to the
    // tests as well.
    std::vector<int64_t> syncIDs(int32_t count, bool onlyRegistered) {
        std::vector<int64_t> ids;
        for (const auto& command : store().findContactWillSyncListWithCount(count, onlyRegistered)) {
            ids.push_back(command->clientRecID);
        }
        return ids;
    }
};

TEST_F(HVContacterDatabaseTest, AContactIsReadBackWholeWithBothCardsAndTheirWays) {
    HVModelContact contact;
    contact.setAbPersonID(7);
    contact.setMark(0);
    contact.setExchangeTime(1600000000000);
    const Number contactID = store().insertContactInfo(contact);
    ASSERT_TRUE(contactID);
    EXPECT_FALSE(contact.contactID());  // the caller sets the id

    HVModelContactCard local;
    local.setContactID(contactID);
    local.setType(0);
    local.setLastName("Zhang");
    local.setPhotoResId("res-1");
    // Moved on after the contact was inserted, so the times of the card, kNow + 5, can be told
    // from the contact's update time, kNow.
    clock().setWallMillis(kNow + 5);
    const Number localID = store().insertContactCard(local);
    // The insert fills the missing times into the caller's object but, as with the contact, not
    // the id.
    EXPECT_EQ(local.create_time(), kNow + 5);
    EXPECT_EQ(local.modifyTime(), kNow + 5);
    EXPECT_FALSE(local.cardID());

    HVModelContactWay way;
    way.setCardID(localID);
    way.setType(1);
    way.setValue("13900000001");
    store().insertContactWay(way);
    // Missing binding and registration types become 0 in the caller's object too, not just in the
    // row.
    EXPECT_EQ(way.bindingType(), 0);
    EXPECT_EQ(way.regType(), 0);

    HVModelContactCard active;
    active.setContactID(contactID);
    active.setType(1);
    active.setServerID(555);
    active.setBirthday(86400000);
    // This card gets no ways, and below its list is expected to be empty.
    store().insertContactCard(active);

    const auto read = store().getContactByContactId(contactID);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->contactID(), contactID);
    EXPECT_EQ(read->abPersonID(), 7);
    EXPECT_EQ(read->serverID(), 0);  // NULL reads as 0
    EXPECT_EQ(read->exchangeTime(), 1600000000000);
    EXPECT_EQ(read->isReaded(), 0);
    EXPECT_EQ(read->updateTime(), kNow);
    ASSERT_TRUE(read->inActivedCard());
    EXPECT_EQ(read->inActivedCard()->cardID(), localID);
    EXPECT_EQ(read->inActivedCard()->lastName(), "Zhang");
    EXPECT_EQ(read->inActivedCard()->photoResId(), "res-1");
    EXPECT_EQ(read->inActivedCard()->birthday(), std::nullopt);  // NULL stays no birthday
    EXPECT_EQ(read->inActivedCard()->sign(), std::nullopt);
    ASSERT_EQ(read->inActivedCard()->contactWayList().size(), 1u);
    const auto& readWay = *read->inActivedCard()->contactWayList()[0];
    EXPECT_EQ(readWay.value(), "13900000001");
    EXPECT_EQ(readWay.bindingType(), 0);
    EXPECT_EQ(readWay.regType(), 0);
    ASSERT_TRUE(read->activedCard());
    EXPECT_EQ(read->activedCard()->birthday(), 86400000);
    EXPECT_TRUE(read->activedCard()->contactWayList().empty());

    EXPECT_FALSE(store().getContactByContactServerId(1));
    EXPECT_FALSE(store().getContactByContactId(*contactID + 1));
    EXPECT_FALSE(store().getContactCardByContactID(std::nullopt, 0));
    // No card id gives no list, while an id without ways gives an empty one, so a caller can tell
    // the two apart.
    EXPECT_EQ(store().getContactWayByCardID(std::nullopt), std::nullopt);
    EXPECT_EQ(store().getContactWayByCardID(12345), HVContacterDatabase::WayList());
}

TEST_F(HVContacterDatabaseTest, EveryCardAndWayColumnIsReadIntoItsOwnField) {
    // A distinct value in every column, so that two columns read into each other's fields show.
    HVModelContact contact;
    contact.setMark(0);
    const Number contactID = store().insertContactInfo(contact);
    HVModelContactCard card;
    card.setContactID(contactID);
    card.setType(1);
    card.setUserID(1007);  // written by the insert only
    // The insert only returns the id. It has to be set here, or the update below would not know
    // its row.
    card.setCardID(store().insertContactCard(card));
    // Pairs each setter with its getter so that one loop can fill and compare all columns. The
    // getters are wrapped in lambdas without captures, which convert to one common function
    // pointer type.
    const std::vector<std::pair<void (HVModelContactCard::*)(Text), Text (*)(const HVModelContactCard&)>> texts{
            {&HVModelContactCard::setAlias, [](const HVModelContactCard& c) { return c.alias(); }},
            {&HVModelContactCard::setFirstName, [](const HVModelContactCard& c) { return c.firstName(); }},
            {&HVModelContactCard::setLastName, [](const HVModelContactCard& c) { return c.lastName(); }},
            {&HVModelContactCard::setSign, [](const HVModelContactCard& c) { return c.sign(); }},
            {&HVModelContactCard::setCompany, [](const HVModelContactCard& c) { return c.company(); }},
            {&HVModelContactCard::setPosition, [](const HVModelContactCard& c) { return c.position(); }},
            {&HVModelContactCard::setDistrict, [](const HVModelContactCard& c) { return c.district(); }},
            {&HVModelContactCard::setRemark, [](const HVModelContactCard& c) { return c.remark(); }},
            {&HVModelContactCard::setPhotoResId, [](const HVModelContactCard& c) { return c.photoResId(); }},
            {&HVModelContactCard::setSchool, [](const HVModelContactCard& c) { return c.school(); }},
            {&HVModelContactCard::setGrade, [](const HVModelContactCard& c) { return c.grade(); }},
    };
    // The same table for the numeric columns. A new card column belongs in one of the two, or a
    // mix-up with it goes unnoticed.
    const std::vector<std::pair<void (HVModelContactCard::*)(Number), Number (*)(const HVModelContactCard&)>> numbers{
            {&HVModelContactCard::setCreate_time, [](const HVModelContactCard& c) { return c.create_time(); }},
            {&HVModelContactCard::setFirstSyncTime, [](const HVModelContactCard& c) { return c.firstSyncTime(); }},
            {&HVModelContactCard::setHeaderPhotoType, [](const HVModelContactCard& c) { return c.headerPhotoType(); }},
            {&HVModelContactCard::setIsReaded, [](const HVModelContactCard& c) { return c.isReaded(); }},
            {&HVModelContactCard::setModifyTime, [](const HVModelContactCard& c) { return c.modifyTime(); }},
            {&HVModelContactCard::setServerID, [](const HVModelContactCard& c) { return c.serverID(); }},
            {&HVModelContactCard::setSex, [](const HVModelContactCard& c) { return c.sex(); }},
            {&HVModelContactCard::setSource, [](const HVModelContactCard& c) { return c.source(); }},
            {&HVModelContactCard::setBirthday, [](const HVModelContactCard& c) { return c.birthday(); }},
    };
    // Gives "text 0" to "text 10", one for each of the eleven text columns.
    for (size_t n = 0; n < texts.size(); ++n) (card.*texts[n].first)("text " + std::to_string(n));
    // Gives 2 to 10. Starting at 2 keeps these values apart from the card type, which is 1.
    for (size_t n = 0; n < numbers.size(); ++n) (card.*numbers[n].first)(int64_t(2 + n));
    store().updateContactCard(card);

    HVModelContactWay way;
    way.setCardID(card.cardID());
    way.setName("way name");
    way.setValue("way value");
    // The way's numbers run from 21 to 24, apart from each other and from the values used for the
    // card.
    way.setType(21);
    way.setBindingType(22);
    way.setRegType(23);
    way.setServerID(24);
    way.setContactWayID(store().insertContactWay(way));

    const auto whole = store().getContactByContactId(contactID);
    ASSERT_TRUE(whole && whole->activedCard());
    const auto allCards = store().findAllContactCard();
    const auto listed = allCards.objectForKey(*contactID);
    ASSERT_TRUE(listed && listed->size() == 1);
    // The contact has mark 0 and a card, so it is a sync candidate, which gives a third route to
    // the same card.
    const auto synced = store().findContactWillSyncListWithCount(10, false);
    ASSERT_EQ(synced.size(), 1u);
    // The card read with its contact, from the list of all cards and from the sync list must agree
    // in every column.
    for (const auto& read : {whole->activedCard(), listed->front(), synced[0]->contact->activedCard()}) {
        EXPECT_EQ(read->cardID(), card.cardID());
        EXPECT_EQ(read->contactID(), contactID);
        EXPECT_EQ(read->type(), 1);
        EXPECT_EQ(read->userID(), 1007);
        for (const auto& [set, get] : texts) EXPECT_EQ(get(*read), get(card));
        for (const auto& [set, get] : numbers) EXPECT_EQ(get(*read), get(card));
    }
    // Ways are read by two routes, with their card and from the list of all ways.
    for (const auto& readWay : {whole->activedCard()->contactWayList().at(0),
                                store().findAllContactWay().objectForKey(*card.cardID())->at(0)}) {
        EXPECT_EQ(readWay->contactWayID(), way.contactWayID());
        EXPECT_EQ(readWay->cardID(), card.cardID());
        EXPECT_EQ(readWay->name(), "way name");
        EXPECT_EQ(readWay->value(), "way value");
        EXPECT_EQ(readWay->type(), 21);
        EXPECT_EQ(readWay->bindingType(), 22);
        EXPECT_EQ(readWay->regType(), 23);
        EXPECT_EQ(readWay->serverID(), 24);
    }
}

TEST_F(HVContacterDatabaseTest, AFailedCardDeleteIsReported) {
    const int64_t id = storeContact(std::nullopt, 900, 0, {{"13900000001", 0}});
    const Number cardID = store().getContactCardByContactID(id, 0)->cardID();
    refuse("delete", "contact_card");
    EXPECT_EQ(test::thrownName([&] { store().deleteContactCardWithID(cardID); }), "HVContacterDatabase exception");
    EXPECT_EQ(test::thrownName([&] { store().deleteContactCardWithContactID(id); }), "HVContacterDatabase exception");
    // Deleting the contact covers its ways and cards too, so the refusal at the card has to bring
    // everything back, as the counts below show.
    EXPECT_EQ(test::thrownName([&] { store().deleteContactWithID(id, false); }), "HVContacterDatabase exception");
    EXPECT_EQ(cardsOf(id), 1);
    EXPECT_EQ(waysOf(id), 1);
    EXPECT_EQ(count("contact"), 1);
}

TEST_F(HVContacterDatabaseTest, UpdatesKeepTheColumnsTheyDoNotOwn) {
    const int64_t id = storeContact(42, std::nullopt, 0, {{"13900000001", 1}});
    // Set by direct statements, so these columns hold values that the models passed to the updates
    // do not decide.
    exec("update contact set is_readed=1");
    exec("update contact_card set user_id=77");
    auto contact = store().getContactByContactId(id);
    contact->setServerID(900);
    contact->setMark(-1);
    // The update does not write the person id: 42 from the insert is expected below, not 5.
    contact->setAbPersonID(5);
    clock().setWallMillis(kNow + 1000);
    store().updateContactInfo(*contact);

    auto card = contact->inActivedCard();
    // Ignored by the update in the same way, so user id 77 stays.
    card->setUserID(1);
    card->setAlias("renamed");
    store().updateContactCard(*card);

    auto way = card->contactWayList()[0];
    way->setValue("13900000002");
    // An insert would turn the missing value into 0; the update writes it as NULL.
    way->setRegType(std::nullopt);
    store().updateContactWay(*way);

    // Looking the contact up by 900 already proves that the new server id was stored, as the
    // contact had none before.
    const auto read = store().getContactByContactServerId(900);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->abPersonID(), 42);
    EXPECT_EQ(read->isReaded(), 1);
    EXPECT_EQ(read->mark(), -1);
    EXPECT_EQ(read->updateTime(), kNow + 1000);
    EXPECT_EQ(read->inActivedCard()->alias(), "renamed");
    EXPECT_EQ(read->inActivedCard()->userID(), 77);
    EXPECT_EQ(read->inActivedCard()->contactWayList()[0]->value(), "13900000002");
    EXPECT_EQ(integer("select reg_type from contact_way"), std::nullopt);  // no default on update
}

TEST_F(HVContacterDatabaseTest, ADeletedContactLinkedToThePhoneBookKeepsItsRowMarkedAndLosesItsCards) {
    // rowKept tells whether the contact row outlives the deletion, which depends on its person id
    // alone.
    struct Case {
        const char* name;
        Number abPersonID;
        bool rowKept;
    };
    const Case cases[] = {
        {"no person", std::nullopt, false},
        {"person 0", 0, false},
        {"invalid person -1", -1, false},
        {"person 42", 42, true},
    };
    // Only a person id above 0 among these cases counts as a link to the phone book: none, 0 and
    // -1 all lose the row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cards of both types with one way each, so the deletion has to reach the ways of two
        // cards.
        const int64_t id = storeContact(c.abPersonID, 900, 2, {{"13900000001", 0}}, {{"13900000002", 1}});
        clock().setWallMillis(kNow + 7);
        store().deleteContactWithID(id, false);
        EXPECT_EQ(cardsOf(id), 0);
        EXPECT_EQ(waysOf(id), 0);
        const std::string row = "from contact where id=" + std::to_string(id);
        if (!c.rowKept) {
            EXPECT_EQ(integer("select count(*) " + row), 0);
            continue;
        }
        // The kept row changes from mark 2 to 1 and from server id 900 to -1, and its update time
        // is renewed.
        EXPECT_EQ(integer("select mark " + row), 1);
        EXPECT_EQ(integer("select server_id " + row), -1);
        EXPECT_EQ(integer("select update_time " + row), kNow + 7);
        // The row is kept with its person id, so 42 is still reported as known although the
        // contact is no longer listed.
        EXPECT_TRUE(store().getAbPersonIdSet().contains(42));
        for (const auto& contact : store().loadRawContactList()) EXPECT_NE(contact->contactID(), id);
    }
    EXPECT_EQ(count("contact_card"), 0);
    EXPECT_EQ(count("contact_way"), 0);
}

TEST_F(HVContacterDatabaseTest, DeletingByServerIdOrOnlyByMark) {
    const int64_t kept = storeContact(std::nullopt, 900, -1, {{"13900000001", 0}});
    // The result is the id of the deleted contact, or no value when there is no server id or no
    // contact with it.
    EXPECT_EQ(store().deleteContactWIthServerId(std::nullopt), std::nullopt);
    EXPECT_EQ(store().deleteContactWIthServerId(901), std::nullopt);
    store().deleteContactWithID(std::nullopt, false);
    EXPECT_EQ(count("contact"), 1);
    EXPECT_EQ(waysOf(kept), 1);

    // With true the contact is only marked: server id, cards and ways stay, but the raw list
    // leaves it out.
    store().deleteContactWithID(kept, true);
    EXPECT_EQ(integer("select mark from contact"), 1);
    EXPECT_EQ(integer("select server_id from contact"), 900);
    EXPECT_EQ(waysOf(kept), 1);
    EXPECT_TRUE(store().loadRawContactList().empty());

    // A contact already marked is still found by its server id, and this time it is removed with
    // its cards and ways.
    EXPECT_EQ(store().deleteContactWIthServerId(900), kept);
    EXPECT_EQ(count("contact"), 0);
    EXPECT_EQ(count("contact_way"), 0);
}

TEST_F(HVContacterDatabaseTest, ClearingDeletedContactsTheServiceNeverKnew) {
    // The four contacts differ in one point each: this one meets both conditions, the next is also
    // linked to person 42, the third has a server id and the last is not marked as deleted.
    const int64_t unlinked = storeContact(std::nullopt, std::nullopt, 1, {{"1", 0}});
    const int64_t linked = storeContact(42, std::nullopt, 1, {{"2", 0}});
    const int64_t known = storeContact(std::nullopt, 900, 1, {{"3", 0}});
    const int64_t pending = storeContact(std::nullopt, std::nullopt, 0, {{"4", 0}});

    store().clearContactByDelMarkAndServerNil();
    EXPECT_EQ(integer("select count(*) from contact where id=" + std::to_string(unlinked)), 0);
    // A linked contact goes through the same deletion as elsewhere: the row stays with server id
    // -1 and loses its cards and ways.
    EXPECT_EQ(integer("select server_id from contact where id=" + std::to_string(linked)), -1);
    EXPECT_EQ(waysOf(linked), 0);
    EXPECT_EQ(waysOf(known), 1);
    EXPECT_EQ(waysOf(pending), 1);

    const int64_t updateTime = *integer("select update_time from contact where id=" + std::to_string(linked));
    // Moved on so that touching the linked row again would change its update time. Its server id
    // is -1 by now and no longer NULL, which is why it is passed over.
    clock().setWallMillis(kNow + 99);
    store().clearContactByDelMarkAndServerNil();  // the linked one no longer matches
    EXPECT_EQ(integer("select update_time from contact where id=" + std::to_string(linked)), updateTime);
    // Only the unlinked contact is gone; the linked, known and pending ones remain.
    EXPECT_EQ(count("contact"), 3);
}

TEST_F(HVContacterDatabaseTest, SyncCandidatesPassOverInvalidContactsUntilTheCountIsReached) {
    // Contacts without cards come first: a single read of `count` rows would find no valid one.
    for (int i = 0; i < 6; ++i) storeContact(std::nullopt, std::nullopt, 0, {});
    std::vector<int64_t> valid;
    // Marks run 0, 1, 2, 0, 1 and server ids 900 to 904, so each mark that is sent occurs at least
    // once.
    for (int i = 0; i < 5; ++i) valid.push_back(storeContact(std::nullopt, 900 + i, i % 3, {{"1390000000" + std::to_string(i), 0}}));
    storeContact(std::nullopt, std::nullopt, -1, {{"13911111111", 0}});  // in step: never sent

    // Returns the first three valid contacts in order of storing, although six contacts without
    // cards precede them.
    EXPECT_EQ(syncIDs(3, false), std::vector<int64_t>(valid.begin(), valid.begin() + 3));
    // A count above the number of candidates returns all of them and ends there.
    EXPECT_EQ(syncIDs(500, false), valid);
    EXPECT_TRUE(syncIDs(0, false).empty());

    const auto commands = store().findContactWillSyncListWithCount(2, false);
    ASSERT_EQ(commands.size(), 2u);
    // The action is the mark of the contact: the second valid one was stored with mark 1 and
    // server id 901.
    EXPECT_EQ(commands[1]->action, 1);
    EXPECT_EQ(commands[1]->clientRecID, valid[1]);
    EXPECT_EQ(commands[1]->serverRecID, 901);
    EXPECT_EQ(commands[1]->contact->contactID(), valid[1]);
    EXPECT_TRUE(commands[1]->contact->isValid());
}

TEST_F(HVContacterDatabaseTest, OnlyRegisteredSyncCandidatesAreKnownToTheServiceOrHoldARegisteredWay) {
    const int64_t known = storeContact(std::nullopt, 900, 2, {{"13900000001", 0}});
    // A server id of 0 counts as unknown just like a missing one, and the way is not registered,
    // so this contact is passed over.
    storeContact(std::nullopt, 0, 0, {{"13900000002", 0}});
    storeContact(std::nullopt, std::nullopt, 0, {{"13900000003", 0}});
    // Unknown to the service, but one registered way is enough, even when it sits on the type 1
    // card.
    const int64_t registered = storeContact(std::nullopt, std::nullopt, 0, {{"13900000004", 0}}, {{"13900000005", 1}});
    EXPECT_EQ(syncIDs(500, true), (std::vector<int64_t>{known, registered}));
    EXPECT_EQ(syncIDs(500, false).size(), 4u);
}

TEST_F(HVContacterDatabaseTest, RegistrationMarksMatchTheNumberExactlyOnEveryCard) {
    // Holds both kinds of quotes, so neither could delimit the number in a formatted statement
    // without breaking it.
    const std::string quoted = "139'0000\"0001";
    const int64_t first = storeContact(std::nullopt, std::nullopt, 0, {{quoted, std::nullopt}}, {{quoted, 0}});
    const int64_t second = storeContact(std::nullopt, std::nullopt, 0, {{quoted, 0}, {"13900000002", 0}});
    // Read as patterns, both values would match the quoted number; they must stay unmarked.
    storeContact(std::nullopt, std::nullopt, 0, {{"139%", 0}, {"139_0000\"0001", 0}});

    store().updateContactWayRegTagWithMobileArray({"13999999999"});
    EXPECT_EQ(integer("select count(*) from contact_way where reg_type=1"), 0);

    // Pasted into a statement, the second entry would match every way. Three marks are right: two
    // on the first contact and one on the second.
    store().updateContactWayRegTagWithMobileArray({quoted, "' or 1=1 --"});
    EXPECT_EQ(integer("select count(*) from contact_way where reg_type=1"), 3);
    for (const auto& card : {store().getContactCardByContactID(first, 0), store().getContactCardByContactID(first, 1)}) {
        EXPECT_EQ(store().getContactWayByCardID(card->cardID())->at(0)->regType(), 1);
    }
    // The second contact also holds 13900000002, which was not in the array and keeps its 0.
    EXPECT_EQ(integer("select count(*) from contact_way where reg_type=1 and card_id in (select id from "
                      "contact_card where contact_id=" + std::to_string(second) + ")"),
              1);
}

TEST_F(HVContacterDatabaseTest, WholeListsAreGroupedByOwner) {
    // The first contact has two cards and three ways in all, the second one card with one way, so
    // a wrong grouping changes the sizes below.
    const int64_t a = storeContact(std::nullopt, std::nullopt, 0, {{"1", 0}, {"2", 0}}, {{"3", 0}});
    const int64_t b = storeContact(std::nullopt, std::nullopt, 0, {{"4", 0}});
    const auto cards = store().findAllContactCard();
    ASSERT_TRUE(cards.objectForKey(a));
    EXPECT_EQ(cards.objectForKey(a)->size(), 2u);
    EXPECT_EQ(cards.objectForKey(b)->size(), 1u);
    // An owner without entries is missing from the map and gives null, not an empty list.
    EXPECT_EQ(cards.objectForKey(b + 1), nullptr);

    const auto ways = store().findAllContactWay();
    const auto localOfA = store().getContactCardByContactID(a, 0);
    ASSERT_TRUE(ways.objectForKey(*localOfA->cardID()));
    // Two and not three: the way "3" belongs to the type 1 card of the same contact.
    EXPECT_EQ(ways.objectForKey(*localOfA->cardID())->size(), 2u);
    EXPECT_EQ(store().loadRawContactList().size(), 2u);
}

TEST_F(HVContacterDatabaseTest, AFailedWriteThrowsAndLeavesNothingHalfDone) {
    const int64_t id = storeContact(std::nullopt, 900, 0, {{"13900000001", 0}});
    const Number cardID = store().getContactCardByContactID(id, 0)->cardID();

    // Refusing only the ways makes the deletion fail at the lowest level of the tree.
    refuse("delete", "contact_way");
    // Ignoring this failure would let the caller insert the ways anew beside the old ones.
    EXPECT_EQ(test::thrownName([&] { store().deleteContactWayWithCardID(cardID); }), "HVContacterDatabase exception");
    // The contact row and card stay as they were although their statements ran before the failure.
    EXPECT_EQ(test::thrownName([&] { store().deleteContactWithID(id, false); }), "HVContacterDatabase exception");
    // Deleting by server id reports the failure too; it must not return an empty result as it does
    // for an unknown contact.
    EXPECT_EQ(test::thrownName([&] { store().deleteContactWIthServerId(900); }), "HVContacterDatabase exception");
    EXPECT_EQ(count("contact"), 1);
    EXPECT_EQ(cardsOf(id), 1);
    EXPECT_EQ(waysOf(id), 1);

    refuse("insert", "contact");
    EXPECT_EQ(test::thrownName([&] { store().insertContactInfo(HVModelContact()); }), "HVContacterDatabase exception");
    refuse("update", "contact_way");
    // The number is the one stored above, so the update has a row to change and runs into the
    // refusal.
    EXPECT_EQ(test::thrownName([&] { store().updateContactWayRegTagWithMobileArray({"13900000001"}); }),
              "HVContacterDatabase exception");
}

TEST_F(HVContacterDatabaseTest, TheManagerOpensTheFileWithTheLookupIndexes) {
    // Checks only that indexes with these names exist, not which columns they cover. Renaming one
    // in the schema needs the same change here.
    for (const char* index : {"contact_server_id_index", "contact_mark_index", "contact_card_contact_id_index",
                              "contact_way_card_id_index", "contact_way_value_index"}) {
        EXPECT_EQ(integer(std::string("select count(*) from sqlite_master where type='index' and name='") + index + "'"),
                  1)
            << index;
    }
}

}  // namespace
}  // namespace quenta
