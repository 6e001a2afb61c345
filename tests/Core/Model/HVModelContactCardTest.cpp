#include "Core/Model/HVModelContactCard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quenta {
namespace {

using Json = nlohmann::json;

const char* const kFullCard = R"({
    "id": 9223372036854775807, "userId": 9007199254740995, "cardType": 1, "sex": 2, "status": 3,
    "birthday": 631152000000, "name": "王五",
    "photoInfo": {"cardId": 77, "photoType": 4, "resourceId": "res-1"},
    "sign": "s", "district": "d",
    "contactWays": [{"type": 1, "value": "13800000000", "registered": 1}, "not a way", {"type": 199, "value": "a@b.cn"}],
    "company": "c", "position": "p", "remark": "r", "school": "sc", "grade": "g",
    "firstSynchTime": 11, "synchTime": 12})";

TEST(HVModelContactCardTest, ParsesEveryField) {
    HVModelContactCard card;
    card.parseJsonData(Json::parse(kFullCard));
    EXPECT_EQ(card.serverID(), INT64_MAX);
    EXPECT_EQ(card.userID(), 9007199254740995LL);
    EXPECT_EQ(card.type(), 1);
    EXPECT_EQ(card.sex(), 2);
    EXPECT_EQ(card.status(), 3);
    EXPECT_EQ(card.birthday(), 631152000000LL);
    EXPECT_EQ(card.alias(), "王五");
    EXPECT_EQ(card.name(), "王五");
    EXPECT_EQ(card.headerPhotoType(), 4);
    EXPECT_EQ(card.photoResId(), "res-1");
    EXPECT_EQ(card.sign(), "s");
    EXPECT_EQ(card.district(), "d");
    EXPECT_EQ(card.address(), "d");
    ASSERT_EQ(card.contactWayList().size(), 2u);  // the element that is no object is skipped
    EXPECT_EQ(card.contactWayList()[1]->value(), "a@b.cn");
    EXPECT_EQ(card.value(), "13800000000");
    EXPECT_EQ(card.regType(), 1);
    EXPECT_EQ(card.company(), "c");
    EXPECT_EQ(card.position(), "p");
    EXPECT_EQ(card.remark(), "r");
    EXPECT_EQ(card.school(), "sc");
    EXPECT_EQ(card.grade(), "g");
    EXPECT_EQ(card.firstSyncTime(), 11);
    EXPECT_EQ(card.syncTime(), 12);
    EXPECT_TRUE(card.isValid());
}

TEST(HVModelContactCardTest, PacksTheWrittenKeysWithTheOwnPhotoReference) {
    HVModelContactCard card;
    card.parseJsonData(Json::parse(kFullCard));
    card.setFirstName("not written");
    card.setModifyTime(5);
    const Json expected = Json::parse(R"({
        "id": 9223372036854775807, "userId": 9007199254740995, "cardType": 1, "sex": 2, "status": 3,
        "birthday": 631152000000, "name": "王五",
        "photoInfo": {"cardId": 0, "photoType": -1, "resourceId": "res-1"},
        "sign": "s", "district": "d",
        "contactWays": [{"type": 1, "value": "13800000000", "registered": 1}, {"type": 199, "value": "a@b.cn"}],
        "company": "c", "position": "p", "remark": "r", "school": "sc", "grade": "g"})");
    EXPECT_EQ(card.packJsonData(), expected);
}

TEST(HVModelContactCardTest, MissingOrWrongKeysGiveTheDefaults) {
    for (const char* text : {R"({})", R"({"photoInfo": [], "contactWays": "x", "status": "1", "name": 3})",
                             R"({"photoInfo": null, "contactWays": null, "status": null})"}) {
        HVModelContactCard card;
        card.setAlias("old");
        card.parseJsonData(Json::parse(text));
        EXPECT_EQ(card.headerPhotoType(), 0) << text;
        EXPECT_EQ(card.photoResId(), std::nullopt) << text;
        EXPECT_EQ(card.status(), 0) << text;
        EXPECT_EQ(card.alias(), std::nullopt) << text;
        EXPECT_TRUE(card.contactWayList().empty()) << text;
        EXPECT_FALSE(card.isValid()) << text;
        EXPECT_EQ(card.value(), std::nullopt) << text;
        EXPECT_EQ(card.regType(), 0) << text;
        EXPECT_EQ(card.packJsonData(), Json::parse(R"({"status": 0, "photoInfo": {"cardId": 0, "photoType": -1},
            "contactWays": []})")) << text;
    }
    HVModelContactCard card;
    card.setAlias("kept");
    card.parseJsonData(Json());
    EXPECT_EQ(card.alias(), "kept");
}

TEST(HVModelContactCardTest, CardWithMobileAndRegistration) {
    EXPECT_EQ(HVModelContactCard::cardWithMobile(std::nullopt), nullptr);
    const auto card = HVModelContactCard::cardWithMobile("13800000000");
    EXPECT_EQ(card->alias(), "13800000000");
    ASSERT_EQ(card->contactWayList().size(), 1u);
    EXPECT_EQ(card->contactWayList()[0]->type(), 1);
    EXPECT_EQ(card->contactWayList()[0]->name(), "手机");
    EXPECT_EQ(HVModelContactCard::cardWithMobile("13800000000", "李四")->alias(), "李四");

    EXPECT_EQ(card->regType(), 0);
    card->setMobileRegType("", 1);
    card->setMobileRegType("13900000000", 1);
    EXPECT_EQ(card->regType(), 0);
    card->setMobileRegType("13800000000", 1);
    EXPECT_EQ(card->regType(), 1);
    // A registered way that is not mobile-shaped does not make the card registered.
    const auto fixedLine = HVModelContactCard::cardWithMobile("010-1234");
    fixedLine->setMobileRegType("010-1234", 1);
    EXPECT_EQ(fixedLine->regType(), 0);
}

TEST(HVModelContactCardTest, CopyHasEveryFieldAndSharesTheWays) {
    HVModelContactCard card;
    card.parseJsonData(Json::parse(kFullCard));
    card.setCardID(1);
    card.setSource(2);
    card.setCreate_time(3);
    const auto copy = card.copy();
    EXPECT_EQ(copy->packJsonData(), card.packJsonData());
    EXPECT_EQ(copy->cardID(), 1);
    EXPECT_EQ(copy->source(), 2);
    EXPECT_EQ(copy->create_time(), 3);
    EXPECT_EQ(copy->contactWayList()[0], card.contactWayList()[0]);
    copy->contactWayList().clear();
    EXPECT_EQ(card.contactWayList().size(), 2u);  // a new list of the same ways
}

}  // namespace
}  // namespace quenta
