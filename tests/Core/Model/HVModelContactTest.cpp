#include "Core/Model/HVModelContact.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/Core/Model/ContactCardBuilders.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

using test::card;
using test::way;

HVModelContact contactWith(std::shared_ptr<HVModelContactCard> active, std::shared_ptr<HVModelContactCard> local) {
    HVModelContact contact;
    contact.setActivedCard(std::move(active));
    contact.setInActivedCard(std::move(local));
    return contact;
}

TEST(HVModelContactTest, ParsesAndPacksWithBothCards) {
    const Json body = Json::parse(R"({"id": 9007199254740993, "userId": 12, "selfCardId": 9007199254740997,
        "status": 1, "exchangeTime": 99,
        "activeCard": {"id": 5, "name": "X", "contactWays": [{"type": 1, "value": "13800000000"}]},
        "inactiveCard": {"name": "Y"}})");
    HVModelContact contact;
    contact.parseJsonData(body);
    EXPECT_EQ(contact.serverID(), 9007199254740993LL);
    EXPECT_EQ(contact.userID(), 12);
    EXPECT_EQ(contact.selfCardID(), 9007199254740997LL);
    EXPECT_EQ(contact.status(), 1);
    EXPECT_EQ(contact.exchangeTime(), 99);
    ASSERT_NE(contact.activedCard(), nullptr);
    EXPECT_EQ(contact.activedCard()->serverID(), 5);
    EXPECT_EQ(contact.inActivedCard()->alias(), "Y");
    EXPECT_EQ(contact.name(), "Y(X)");
    EXPECT_EQ(contact.value(), "13800000000");

    contact.setMark(2);
    Json expected = body;
    expected.erase("exchangeTime");  // read, never written
    expected["activeCard"] = contact.activedCard()->packJsonData();
    expected["inactiveCard"] = contact.inActivedCard()->packJsonData();
    EXPECT_EQ(contact.packJsonData(), expected);
}

TEST(HVModelContactTest, MissingOrWrongCardKeysKeepTheHeldCards) {
    HVModelContact contact = contactWith(card("X", 5), card("Y"));
    contact.parseJsonData(Json::parse(R"({"activeCard": "x", "inactiveCard": null, "id": "7"})"));
    EXPECT_EQ(contact.name(), "Y(X)");
    EXPECT_EQ(contact.serverID(), std::nullopt);
    contact.parseJsonData(Json::array());
    EXPECT_EQ(contact.name(), "Y(X)");
    EXPECT_EQ(HVModelContact().packJsonData(), Json::object());
}

TEST(HVModelContactTest, DisplayNameRules) {
    struct Case {
        const char* what;
        std::shared_ptr<HVModelContactCard> active;
        std::shared_ptr<HVModelContactCard> local;
        Text name;
    };
    auto withFirstName = [](std::shared_ptr<HVModelContactCard> made, const char* firstName) {
        made->setFirstName(firstName);
        return made;
    };
    const Case cases[] = {
        {"local beside server alias", card("X", 5), card("Y"), "Y(X)"},
        {"same aliases", card("X", 5), card("X"), "X"},
        {"empty local alias", card("X", 5), card(""), "X"},
        {"absent local alias", card("X", 5), card(std::nullopt), "X"},
        {"active card not on the service", card("X", 0), card("Y"), "Y"},
        {"active card without id", card("X"), card("Y"), "Y"},
        {"only the active card", card("X", 5), nullptr, "X"},
        {"server first name", withFirstName(card("", 5), "F"), card("Y"), "Y(F)"},
        {"local first name", nullptr, withFirstName(card(""), "L"), "L"},
        {"no cards", nullptr, nullptr, std::nullopt},
        {"nothing to show", card("", 5), card(""), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contactWith(c.active, c.local).name(), c.name) << c.what;
    }
}

// Contacts in a shared cache are searched from several threads; the first search builds the
// tokens, and no reader may see them half built (run under ThreadSanitizer too).
TEST(HVModelContactTest, SearchTokensBuiltOnceWhenThreadsSearchOneContact) {
    const HVModelContact contact = contactWith(card("张三丰", 5), card(""));
    std::vector<HVModelContact::Tokens> seen(8);
    std::vector<int> found(seen.size());
    {
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < seen.size(); ++i) {
            threads.emplace_back([&, i] {
                found[i] = contact.keywordHasInCapital("zsf");
                seen[i] = contact.nameWordsArray();
            });
        }
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], (HVModelContact::Tokens{"zhang", "san", "feng"})) << i;
        EXPECT_TRUE(found[i]) << i;
    }
    const HVModelContact copied = contact;
    EXPECT_EQ(copied.nameWordsArray(), contact.nameWordsArray());
}

TEST(HVModelContactTest, StoredNameIsGeneratedOnceOrUnnamed) {
    HVModelContact unnamed = contactWith(card("", 5), card(""));
    EXPECT_EQ(unnamed.getName(), "未命名");
    EXPECT_EQ(unnamed.nameWordsArray(), HVModelContact::Tokens{"未命名"});

    HVModelContact contact = contactWith(card("X", 5), card("Y"));
    EXPECT_EQ(contact.getName(), "Y(X)");
    contact.inActivedCard()->setAlias("Z");
    EXPECT_EQ(contact.getName(), "Y(X)");  // kept until set again
    EXPECT_EQ(contact.name(), "Z(X)");     // the common getter always recomputes

    contact.setNameWordsArray(HVModelContact::Tokens{"custom"});
    contact.setName("Y(X)");  // the same text changes nothing
    EXPECT_EQ(contact.nameWordsArray(), HVModelContact::Tokens{"custom"});
    contact.setName("Li Ming");
    EXPECT_EQ(contact.getName(), "Li Ming");
    EXPECT_EQ(contact.nameWordsArray(), (HVModelContact::Tokens{"li", "ming"}));
    contact.setName("");
    EXPECT_EQ(contact.getName(), "未命名");
}

TEST(HVModelContactTest, ContactWaysMergeBothCardsEachEqualWayOnce) {
    HVModelContact contact = contactWith(
        card("X", 5, {way(1, "手机", "13800000000"), way(199, "邮箱", "a@b.cn")}),
        card("Y", {}, {way(1, "手机", "13800000000"), way(1, "其它", "13800000000"), way(199, "邮箱", "c@d.cn")}));
    std::vector<std::string> listed;
    for (const auto& each : contact.getContactWays()) listed.push_back(*each->name() + ":" + *each->value());
    EXPECT_EQ(listed, (std::vector<std::string>{"手机:13800000000", "邮箱:a@b.cn", "其它:13800000000", "邮箱:c@d.cn"}));
    EXPECT_EQ(contact.getContactWays()[0], contact.activedCard()->contactWayList()[0]);  // the active card's way
    EXPECT_TRUE(contactWith(nullptr, nullptr).getContactWays().empty());
}

TEST(HVModelContactTest, DerivedDetailsPreferTheRightCard) {
    HVModelContact contact = contactWith(card("X", 5, {way(1, "手机", "13800000000", 1)}),
                                         card("Y", {}, {way(2, "固定电话", "010-1")}));
    contact.activedCard()->setCompany("");
    contact.inActivedCard()->setCompany("local company");
    contact.activedCard()->setPhotoResId("");
    contact.inActivedCard()->setPhotoResId("local photo");
    contact.activedCard()->setSign("server sign");
    contact.inActivedCard()->setSign("local sign");
    EXPECT_EQ(contact.getCompany(), "local company");
    EXPECT_EQ(contact.getPhotoResID(), "local photo");
    EXPECT_EQ(contact.getSign(), "server sign");
    EXPECT_EQ(contact.sign(), "local sign");  // the common getter reads the local card
    EXPECT_EQ(contact.photoResId(), "local photo");
    EXPECT_TRUE(contact.isRegister());
    EXPECT_EQ(contact.regType(), 1);
    EXPECT_TRUE(contact.isValid());

    contact.activedCard()->setCompany("server company");
    EXPECT_EQ(contact.getCompany(), "server company");
    contact.setInActivedCard(nullptr);
    contact.activedCard()->setCompany("");
    EXPECT_EQ(contact.getCompany(), "");
    contact.activedCard()->setServerID(0);
    EXPECT_EQ(contact.getCompany(), std::nullopt);

    HVModelContact bare;
    EXPECT_FALSE(bare.isValid());
    EXPECT_FALSE(bare.isRegister());
    EXPECT_EQ(bare.getSign(), std::nullopt);
    EXPECT_EQ(bare.photoResId(), std::nullopt);
    EXPECT_FALSE(contactWith(card("X", 5), card("Y")).isValid());  // cards without ways
}

TEST(HVModelContactTest, CommonSettersWriteTheLocalCard) {
    HVModelContact contact;
    contact.setValue("13800000000");
    ASSERT_NE(contact.inActivedCard(), nullptr);
    EXPECT_EQ(contact.inActivedCard()->alias(), "13800000000");
    contact.setValue("13900000000");  // only when there is no local card yet
    EXPECT_EQ(contact.value(), "13800000000");

    HVModelContact withoutCard;
    withoutCard.setSign("s");
    ASSERT_NE(withoutCard.inActivedCard(), nullptr);
    withoutCard.setPhotoResId("p");
    EXPECT_EQ(withoutCard.sign(), "s");
    EXPECT_EQ(withoutCard.photoResId(), "p");
}

TEST(HVModelContactTest, CopyCarriesFieldsCardsAndName) {
    HVModelContact contact = contactWith(card("X", 5, {way(1, "手机", "13800000000")}), card("Y"));
    contact.setStatus(3);
    contact.setMark(2);
    contact.setServerID(9007199254740993LL);
    const auto copy = contact.copy();
    EXPECT_EQ(copy->status(), 3);
    EXPECT_EQ(copy->mark(), 2);
    EXPECT_EQ(copy->serverID(), 9007199254740993LL);
    EXPECT_EQ(copy->getName(), "Y(X)");
    EXPECT_EQ(copy->nameWordsArray(), contact.nameWordsArray());
    EXPECT_NE(copy->activedCard(), contact.activedCard());  // each card copied whole
    EXPECT_EQ(copy->activedCard()->packJsonData(), contact.activedCard()->packJsonData());
}

TEST(HVModelContactTest, ConvertsAnyContacterIntoALocalCard) {
    HVModelContactCard source;
    source.setAlias("张三");
    source.setCompany("c");
    source.setDistrict("d");
    source.setContactWayList({way(1, "手机", "13800000000", 1)});
    const auto contact = HVModelContact::initWithUniversalContacter(source);
    EXPECT_EQ(contact->activedCard(), nullptr);
    const auto& local = contact->inActivedCard();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->alias(), "张三");
    EXPECT_EQ(local->company(), "c");
    EXPECT_EQ(local->district(), "d");
    ASSERT_EQ(local->contactWayList().size(), 1u);
    EXPECT_EQ(local->contactWayList()[0]->value(), "13800000000");
    EXPECT_EQ(local->contactWayList()[0]->regType(), 1);
    EXPECT_EQ(local->contactWayList()[0]->name(), "手机");
}

TEST(HVModelContactTest, KeywordMatchesByNumberNameAndPinyin) {
    HVModelContact contact = contactWith(card("张三丰", 5, {way(1, "手机", "13812345678")}), nullptr);
    for (const char* keyword : {"sf", "zsf", "zhangsf", "sanf", "zhangsa", "ZS", "三丰", "张", "2345", "feng"}) {
        EXPECT_TRUE(contact.keywordHasInCapital(keyword)) << keyword;
    }
    for (const char* keyword : {"", "fz", "sz", "zx", "四", "丰三", "zhangsanfengx", "99"}) {
        EXPECT_FALSE(contact.keywordHasInCapital(keyword)) << keyword;
    }
    // A Latin keyword is first looked for in the display name itself.
    HVModelContact latin = contactWith(card("Anna-Lena", 5), nullptr);
    EXPECT_TRUE(latin.keywordHasInCapital("a-L"));
    EXPECT_TRUE(latin.keywordHasInCapital("al"));
}

TEST(HVModelContactTest, KeywordOfThirtyNineCharacters) {
    std::string name;
    std::string initials;
    for (int index = 0; index < 40; ++index) {
        const char letter = static_cast<char>('a' + index % 26);
        name += std::string(1, letter) + "x ";
        initials += letter;
    }
    HVModelContact contact = contactWith(card(name, 5), nullptr);
    EXPECT_TRUE(contact.keywordHasInCapital(initials.substr(0, 39)));
    EXPECT_TRUE(contact.keywordHasInCapital(initials));  // longer keywords work as well
    EXPECT_FALSE(contact.keywordHasInCapital(initials.substr(0, 38) + "b"));
}

}  // namespace
}  // namespace quenta
