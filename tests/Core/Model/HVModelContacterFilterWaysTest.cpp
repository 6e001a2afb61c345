#include "Core/Model/HVModelContacterFilterWays.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/UserDefaults.h"
#include "tests/Core/Model/ContactCardBuilders.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using Filter = HVModelContacterFilterWays;
using Strings = std::vector<std::string>;

constexpr int64_t kBirthday1990 = 631195200000;  // 1990-01-01 12:00 UTC, that day in every nearby zone
constexpr int64_t kBirthday2000 = 946728000000;  // 2000-01-01 12:00 UTC

using test::card;
using test::way;

std::shared_ptr<HVModelContact> contact(std::shared_ptr<HVModelContactCard> active,
                                        std::shared_ptr<HVModelContactCard> local) {
    auto made = std::make_shared<HVModelContact>();
    made->setActivedCard(std::move(active));
    made->setInActivedCard(std::move(local));
    return made;
}

// A section as one line: rows "label=value", details "label:value", a placeholder "-".
std::string describe(const Filter::Section& section) {
    if (std::holds_alternative<Filter::EmptySection>(section)) return "-";
    std::string line;
    if (const auto* ways = std::get_if<Filter::WayList>(&section)) {
        for (const auto& each : *ways) line += (line.empty() ? "" : " ") + each->name().value_or("") + "=" + each->value().value_or("");
    } else {
        for (const auto& row : std::get<Filter::DetailList>(section)) line += (line.empty() ? "" : " ") + row.label + ":" + row.value;
    }
    return line;
}

Strings sections(const Filter& filter) {
    Strings lines;
    for (const auto& section : filter.filterDisItemArray()) lines.push_back(describe(section));
    return lines;
}

Strings values(const Filter::WayList& ways) {
    Strings listed;
    for (const auto& each : ways) listed.push_back(each->value().value_or(""));
    return listed;
}

TEST(HVModelContacterFilterWaysTest, SortsWaysIntoFamilies) {
    Filter filter;
    filter.filterInactivedCardComms(card("X", {}, {way(1, "手机", "m1"), way(199, "邮箱", "e"), way(201, "QQ", "q"),
                                                   way(299, "其它IM", "i"), way(301, "新浪微博", "w"), way(399, "其它社区", "s"),
                                                   way(99, "其它", "m2"), way(7, "", "o1"), way(200, "", "o2")}));
    EXPECT_EQ(values(filter.mobileCommArray()), (Strings{"m1", "m2"}));
    EXPECT_EQ(values(filter.emailCommArray()), (Strings{"e"}));
    EXPECT_EQ(values(filter.imCommArray()), (Strings{"q", "i"}));
    EXPECT_EQ(values(filter.scCommArray()), (Strings{"w", "s"}));
    EXPECT_EQ(values(filter.otherCommArray()), (Strings{"o1", "o2"}));
    EXPECT_TRUE(filter.filterDisItemArray().empty());

    filter.filterInactivedCardComms(card("Y", {}, {}));  // every fill starts from empty lists
    EXPECT_TRUE(filter.mobileCommArray().empty());
    EXPECT_TRUE(filter.otherCommArray().empty());
}

TEST(HVModelContacterFilterWaysTest, ContactDetailSections) {
    Filter filter;
    filter.filterCommEx(contact(nullptr, [] {
        auto local = card("Y", {});
        local->setCompany("local company");
        return local;
    }()));
    EXPECT_EQ(sections(filter), (Strings{"公司=local company"}));
    EXPECT_TRUE(filter.filterDisMarkArray().empty());

    auto active = card("X", 5, {way(1, "手机", "138"), way(199, "邮箱", "a@b.cn"), way(7, "", "other"), way(201, "QQ", "1")});
    active->setCompany("server company");
    active->setPosition("boss");
    active->setDistrict("addr");
    active->setBirthday(kBirthday1990);
    active->setSchool("");
    active->setRemark("r1");
    auto local = card("Y", {}, {way(301, "新浪微博", "weibo")});
    local->setBirthday(kBirthday2000);
    local->setGrade("g");
    local->setRemark("r2");
    filter.filterCommEx(contact(active, local));
    EXPECT_EQ(sections(filter), (Strings{
        "公司=server company 职位=boss 手机=138 =other 邮箱=a@b.cn 地址=addr",
        "QQ=1 新浪微博=weibo",
        "年级=g 生日=1990年 01月01日",  // one birthday, the active card's
        "备注=r1 备注=r2",
    }));
}

TEST(HVModelContacterFilterWaysTest, ContactSectionsWithMarks) {
    Filter filter;
    filter.filterComms(contact(card("X", 5), card("Y", {})));
    EXPECT_EQ(sections(filter), (Strings{"-", "-", "-"}));
    EXPECT_EQ(filter.filterDisMarkArray(), (Strings{"#", "#02", "#09"}));

    auto active = card("X", 5, {way(1, "手机", "138"), way(199, "邮箱", "e"), way(201, "QQ", "q"), way(7, "", "o")});
    active->setSex(3);
    active->setCompany("c");
    active->setPosition("p");
    active->setBirthday(kBirthday1990);
    auto local = card("Y", {}, {way(301, "新浪微博", "w")});
    local->setSex(1);  // the local card shows no sex
    local->setBirthday(kBirthday2000);
    filter.filterComms(contact(active, local));
    EXPECT_EQ(sections(filter), (Strings{"-", "-", "手机=138", "邮箱=e", "QQ=q", "新浪微博=w", "=o",
                                         "性别:保密 职位:p 公司:c 生日:1990年 01月01日", "生日:2000年 01月01日", "-"}));
    EXPECT_EQ(filter.filterDisMarkArray(), (Strings{"#", "#02", "#01", "#03", "", "", "", "#07", "#07", "#09"}));

    // The details sit just before the closing placeholder.
    for (const auto& [sex, shown] : {std::pair<int64_t, const char*>{1, "性别:男 职位:p"}, {2, "性别:女 职位:p"},
                                     {0, "职位:p"}}) {
        active->setSex(sex);
        filter.filterComms(contact(active, nullptr));
        EXPECT_EQ(sections(filter).end()[-2].substr(0, std::string(shown).size()), shown);
    }
}

TEST(HVModelContacterFilterWaysTest, CardSectionsSetTheOwnNumberApart) {
    Filter filter("13800000000");
    auto shown = card("X", 5, {way(1, "手机", "13800000000"), way(2, "固定电话", "010"), way(199, "邮箱", "e")});
    shown->setCompany("c");
    shown->setSchool("s");
    shown->setDistrict("d");
    filter.filterCardComms(shown);
    EXPECT_EQ(values(filter.defaultCommArray()), (Strings{"13800000000"}));
    EXPECT_EQ(sections(filter), (Strings{"固定电话=010", "邮箱=e", "公司:c 学校:s 地址:d"}));
    EXPECT_EQ(filter.filterDisMarkArray(), (Strings{"#01", "#03", "#07"}));

    Filter withoutLogin;
    withoutLogin.filterCardComms(shown);
    EXPECT_TRUE(withoutLogin.defaultCommArray().empty());
    EXPECT_EQ(sections(withoutLogin)[0], "手机=13800000000 固定电话=010");
}

TEST(HVModelContacterFilterWaysTest, OwnCardSections) {
    Filter filter("13800000000");
    auto own = std::make_shared<HVModelMySelfCard>();
    own->contactWayList = {way(1, "手机", "13800000000")};
    filter.filterMySelfCardCommEx(own);
    EXPECT_EQ(sections(filter), (Strings{"手机=13800000000"}));

    own->contactWayList = {way(1, "手机", "13800000000"), way(5, "传真", "fax"), way(7, "", "o"),
                           way(199, "邮箱", "e"), way(201, "QQ", "q"), way(399, "其它社区", "s")};
    own->company = "c";
    own->position = "p";
    own->district = "d";
    own->grade = "g";
    own->birthday = kBirthday1990;
    own->remark = "r";
    filter.filterMySelfCardCommEx(own);
    EXPECT_EQ(sections(filter), (Strings{"手机=13800000000", "公司=c 职位=p 传真=fax =o 邮箱=e 地址=d", "QQ=q 其它社区=s",
                                         "年级=g 生日=1990年 01月01日", "备注=r"}));
    EXPECT_TRUE(filter.filterDisMarkArray().empty());

    filter.filterMySelfCardComms(own);  // nothing left out here
    EXPECT_EQ(sections(filter), (Strings{"手机=13800000000 传真=fax", "邮箱=e", "QQ=q", "其它社区=s", "=o",
                                         "公司:c 职位:p 年级:g 地址:d 生日:1990年 01月01日 备注:r"}));
    EXPECT_EQ(filter.filterDisMarkArray(), (Strings{"#01", "#03", "", "", "", "#07"}));
}

// Fresh user defaults, where the settings keep the login mobile number.
class HVModelContacterFilterWaysLoginTest : public test::ManualClockTest {};

TEST_F(HVModelContacterFilterWaysLoginTest, TelephoneQuestions) {
    const auto person = contact(card("", 5, {way(4, "办公电话", "office"), way(1, "手机", "13800000000", 1)}),
                                card("", {}, {way(99, "其它", "other"), way(199, "邮箱", "e")}));
    EXPECT_EQ(values(Filter::filterContactMobiles(person)), (Strings{"13800000000", "other"}));
    EXPECT_EQ(Filter::filterContactMobilesNumber(person), (Strings{"office", "13800000000", "other"}));
    EXPECT_EQ(Filter::filterMobileNumber(person), "office");
    EXPECT_TRUE(Filter::hasMobileNumberWithContacter(person));
    UserDefaults::standard().setString("phoneNumber", "13900000000");
    EXPECT_TRUE(Filter::hasMobileNumberWithContacter(person));
    UserDefaults::standard().setString("phoneNumber", "13800000000");
    EXPECT_FALSE(Filter::hasMobileNumberWithContacter(person));  // only the user's own number
    EXPECT_TRUE(Filter::isEqualToMobileNumberWithContacter(person, "3800"));
    EXPECT_FALSE(Filter::isEqualToMobileNumberWithContacter(person, "offi"));  // not a mobile way
    EXPECT_EQ(Filter::getContactAliasWithContact(person), "13800000000");  // the way's value
    EXPECT_EQ(Filter::getAliasWithContacter(person), std::nullopt);

    EXPECT_TRUE(Filter::filterContactMobiles(nullptr).empty());
    EXPECT_EQ(Filter::filterMobileNumber(nullptr), std::nullopt);
    EXPECT_FALSE(Filter::isMobileNumber(nullptr));
    EXPECT_TRUE(Filter::isMobileNumber(way(1, "", "x")));
    EXPECT_FALSE(Filter::isMobileNumber(way(2, "", "x")));
    EXPECT_TRUE(Filter::hasMobileNumberWithContactWay(way(199, "", "13800000000")));
    for (int64_t type : {1, 2, 3, 4, 5, 99}) EXPECT_TRUE(Filter::isMobile(type)) << type;
    for (int64_t type : {0, 6, 98, 199}) EXPECT_FALSE(Filter::isMobile(type)) << type;
    EXPECT_TRUE(Filter::isEmail(199));
}

TEST(HVModelContacterFilterWaysTest, CardAliasAndDefaultMobileFollowTheDisplayOrder) {
    auto shown = card("", 5, {way(1, "手机", "b", 1), way(2, "固定电话", "fixed", 1, 1), way(1, "手机", "a", 1),
                              way(199, "邮箱", "e", 1)});
    EXPECT_EQ(values(Filter::filterContactMobilesWithCard(shown)), (Strings{"fixed", "a", "b"}));
    EXPECT_EQ(Filter::getContactAliasWithCard(shown), "fixed");
    EXPECT_EQ(Filter::getContactDefaultMobileWithCard(shown), "b");
    shown->setAlias("Named");
    EXPECT_EQ(Filter::getContactAliasWithCard(shown), "Named");

    auto unregistered = card("", 5, {way(1, "手机", "a")});
    EXPECT_EQ(Filter::getContactDefaultMobileWithCard(unregistered), "");
    EXPECT_EQ(Filter::getContactAliasWithCard(card("", 5)), "");
    EXPECT_EQ(Filter::getContactDefaultMobileWithCard(nullptr), "");
}

}  // namespace
}  // namespace quenta
