/*
 * Pushes one set of awkward texts through the contact, own-card, activity, ad and system-message
 * stores and expects them back byte for byte. Each round of the single test writes a record to
 * every store, reads it again through the store's own getters and compares the text fields.
 * Nothing is cleaned up between rounds, so ids have to grow and the row counts at the end add up
 * over the rounds. The number of tables is taken before and after, which shows whether a text was
 * run as part of a statement.
 */
#include "Core/DB/DAO-NEW/HVActivityDatabase.h"
#include "Core/DB/DAO-NEW/HVAdInfoDatabase.h"
#include "Core/DB/DAO-NEW/HVContacterDatabase.h"
#include "Core/DB/DAO-NEW/HVMyselfCardDatabase.h"
#include "Core/DB/DAO-NEW/HVSysMessageDatabase.h"

#include "tests/Core/DB/DAO-NEW/StoreTestFixture.h"

namespace quenta {
namespace {

using namespace std::string_literals;

// Texts that would change a statement built by formatting, or that a careless binding would cut
// or re-encode.
const std::string kHostileTexts[] = {
    "O'Brien \"Jr\"",
    "100% _under_ \\ back",
    "nul\0inside"s,
    "\xff\xfe\xc3 invalid utf-8",
    "'); drop table contact; --",
    "",
};

class ContactStoresBadInputTest : public test::ContactStoreTest {
protected:
    // The fallback of -1 keeps a query that gave no value apart from a real count of 0.
    int64_t tables() { return integer("select count(*) from sqlite_master where type='table'").value_or(-1); }
};

TEST_F(ContactStoresBadInputTest, EveryTextFieldIsStoredAndReadBackExactly) {
    const int64_t tablesBefore = tables();
    // Serves as round number, as key of the activity, ad and message of the round, and as the
    // expected row count: in round 3 activity 3 is written and three ways are marked.
    int64_t id = 0;
    for (const std::string& text : kHostileTexts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        ++id;

        HVContacterDatabase contacts = manager().getContacterDatabase();
        HVModelContact contact;
        contact.setMark(0);
        const Number contactID = contacts.insertContactInfo(contact);
        HVModelContactCard card;
        card.setContactID(contactID);
        card.setType(0);
        // The braced list deduces one element type, so a setter with another signature can't be
        // added here without breaking the build.
        for (auto setter : {&HVModelContactCard::setAlias, &HVModelContactCard::setFirstName,
                            &HVModelContactCard::setLastName, &HVModelContactCard::setDistrict,
                            &HVModelContactCard::setRemark, &HVModelContactCard::setSchool,
                            &HVModelContactCard::setGrade, &HVModelContactCard::setSign,
                            &HVModelContactCard::setCompany, &HVModelContactCard::setPosition,
                            &HVModelContactCard::setPhotoResId}) {
            (card.*setter)(text);
        }
        HVModelContactWay way;
        // The card goes in first because the way refers to it by the row id that the insert
        // returns.
        way.setCardID(contacts.insertContactCard(card));
        way.setName(text);
        way.setValue(text);
        contacts.insertContactWay(way);
        // The way was stored without a registration type, so the 1 expected below can only come
        // from this update finding the row by its text.
        contacts.updateContactWayRegTagWithMobileArray({text});

        const auto readCard = contacts.getContactByContactId(contactID)->inActivedCard();
        for (const Text& field : {readCard->alias(), readCard->firstName(), readCard->lastName(), readCard->sign(),
                                  readCard->company(), readCard->position(), readCard->district(), readCard->remark(),
                                  readCard->photoResId(), readCard->school(), readCard->grade()}) {
            // The comparison covers the full length: the text with an embedded NUL has 10
            // characters and would come back as 3 if it were bound as a C string.
            EXPECT_EQ(field, text);
        }
        ASSERT_EQ(readCard->contactWayList().size(), 1u);
        EXPECT_EQ(readCard->contactWayList()[0]->name(), text);
        EXPECT_EQ(readCard->contactWayList()[0]->value(), text);
        EXPECT_EQ(readCard->contactWayList()[0]->regType(), 1);
        // Only ways holding exactly this text were marked, never ways it would match as a pattern.
        EXPECT_EQ(integer("select count(*) from contact_way where reg_type=1"), id);

        HVMyselfCardDatabase own = manager().getMyselfCardDatabase();
        HVModelMySelfCard mine;
        mine.alias = mine.firstName = mine.lastName = mine.sign = mine.company = mine.position = mine.district =
            mine.remark = mine.school = mine.grade = text;
        auto ownWay = std::make_shared<HVModelContactWay>();
        ownWay->setName(text);
        ownWay->setValue(text);
        mine.contactWayList = {ownWay};
        own.saveMySelfCard(mine);
        // The photo id was not set on the saved card, so the value read below comes from this call
        // alone.
        own.updateMySelfCardPhoto(text, mine.cardID);
        // The sign was already saved with this text; writing it again exercises the separate
        // update path.
        own.updateSign(text, mine.cardID);
        // Own cards of earlier rounds held other texts, so the comparison below also requires that
        // the latest save is the one returned.
        const auto readMine = own.findMySelfCardWillSync();
        ASSERT_TRUE(readMine);
        for (const Text& field : {readMine->alias, readMine->firstName, readMine->lastName, readMine->sign,
                                  readMine->company, readMine->position, readMine->district, readMine->remark,
                                  readMine->school, readMine->grade, readMine->headerPhotoResID,
                                  readMine->contactWayList.at(0)->name(), readMine->contactWayList.at(0)->value()}) {
            EXPECT_EQ(field, text);
        }

        auto activity = std::make_shared<HVModelActivity>();
        activity->activityID = id;
        activity->title = activity->content = activity->creatorLoginName = activity->resourceId = text;
        auto option = std::make_shared<HVModelActivityOption>();
        // Option ids may not be shared between activities, or addActivity throws, so the option
        // takes the number of the round too.
        option->optionID = id;
        option->content = option->resourceId = text;
        auto record = std::make_shared<HVModelActivityRecord>();
        record->recordID = id;
        record->loginName = text;
        activity->options = {option};
        activity->records = {record};
        manager().getActivityDatabase().addActivity(activity);
        const auto readActivity = manager().getActivityDatabase().getActivityById(id);
        for (const Text& field : {readActivity->title, readActivity->content, readActivity->creatorLoginName,
                                  readActivity->resourceId, readActivity->options.at(0)->content,
                                  readActivity->options.at(0)->resourceId, readActivity->records.at(0)->loginName}) {
            EXPECT_EQ(field, text);
        }

        auto ad = std::make_shared<HVModelAdInfo>();
        ad->adID = id;
        ad->title = ad->content = ad->photoResId = text;
        // This replaces the stored set, so position 0 holds the ad of this round, and the ads are
        // left out of the final counts.
        manager().getAdInfoDatabase().insertAds({ad});
        const auto readAd = manager().getAdInfoDatabase().getAllAds().at(0);
        for (const Text& field : {readAd->title, readAd->content, readAd->photoResId}) EXPECT_EQ(field, text);

        HVModelSysMessage message;
        message.sysMsgID = id;
        message.msg = message.fromCardJsonData = message.fromAlias = message.fromCode = message.toCode =
            message.paramJsonData = text;
        manager().getSysMessageDatabase().insertSysMsg(message);
        const auto readMessage = manager().getSysMessageDatabase().findSysMsgWithID(id);
        for (const Text& field : {readMessage->msg, readMessage->fromCardJsonData, readMessage->fromAlias,
                                  readMessage->fromCode, readMessage->toCode, readMessage->paramJsonData}) {
            EXPECT_EQ(field, text);
        }
    }
    // A dropped or added table would show here, even if the reads of the last round had passed.
    EXPECT_EQ(tables(), tablesBefore);
    // By now id equals the number of texts, 6, and every round added one contact, one activity and
    // one message.
    EXPECT_EQ(count("contact"), id);
    EXPECT_EQ(count("activity"), id);
    EXPECT_EQ(count("sys_msg"), id);
}

}  // namespace
}  // namespace quenta
