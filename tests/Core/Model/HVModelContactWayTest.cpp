#include "Core/Model/HVModelContactWay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quenta {
namespace {

using Json = nlohmann::json;

TEST(HVModelContactWayTest, ParsesEveryKeyAndPacksThemBackExactly) {
    const Json body = Json::parse(R"({"id": 9007199254740993, "type": 1, "name": "手机",
        "value": "13800000000", "bound": 1, "registered": 1, "unknown": "x"})");
    HVModelContactWay way;
    way.parseJsonData(body);
    EXPECT_EQ(way.serverID(), 9007199254740993LL);  // above 2^53, exact
    EXPECT_EQ(way.type(), 1);
    EXPECT_EQ(way.name(), "手机");
    EXPECT_EQ(way.value(), "13800000000");
    EXPECT_EQ(way.bindingType(), 1);
    EXPECT_EQ(way.regType(), 1);
    Json expected = body;
    expected.erase("unknown");
    EXPECT_EQ(way.packJsonData(), expected);
}

TEST(HVModelContactWayTest, WrongTypesNullAndBadTextReadAsAbsent) {
    Json body = Json::parse(R"({"id": "5", "type": "1", "name": 5, "value": null, "bound": [], "registered": {}})");
    HVModelContactWay way;
    way.setName("kept only without an object");
    way.parseJsonData(body);
    EXPECT_EQ(way.serverID(), std::nullopt);
    EXPECT_EQ(way.type(), std::nullopt);
    EXPECT_EQ(way.name(), std::nullopt);
    EXPECT_EQ(way.value(), std::nullopt);
    EXPECT_EQ(way.bindingType(), std::nullopt);
    EXPECT_EQ(way.regType(), std::nullopt);
    EXPECT_EQ(way.packJsonData(), Json::object());

    way.setName("kept");
    for (const Json& notAnObject : {Json(), Json::array({1}), Json("text")}) {
        way.parseJsonData(notAnObject);
        EXPECT_EQ(way.name(), "kept");
    }
    body = Json::object({{"name", std::string("\xE4\xBD\x41")}, {"value", "1"}});  // not UTF-8
    way.parseJsonData(body);
    EXPECT_EQ(way.name(), std::nullopt);
    EXPECT_EQ(way.value(), "1");
}

TEST(HVModelContactWayTest, IsMobileByShapeOfTheValueWhateverTheType) {
    struct Case {
        std::optional<int64_t> type;
        std::optional<std::string> value;
        bool mobile;
    };
    const Case cases[] = {
        {1, "13800000000", true},
        {199, "13800000000", true},      // any type counts
        {2, "+8613800000000", true},     // 14 characters beginning +861
        {1, "1380000000x", true},        // only the shape is checked
        {1, "03800000000", false},       // begins with 0
        {1, "138000000001", false},      // 12 characters
        {1, "13800000000123", false},    // 14 characters, but not +861
        {1, "+861380000000", false},     // +861 but 13 characters
        {std::nullopt, "13800000000", false},
        {1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        HVModelContactWay way;
        way.setType(c.type);
        way.setValue(c.value);
        EXPECT_EQ(way.isMobile(), c.mobile) << c.value.value_or("(none)");
    }
}

TEST(HVModelContactWayTest, InitWithTypeGivesTheFamilyDefaults) {
    struct Case {
        int64_t kind;
        int64_t type;
        std::optional<std::string> label;
    };
    for (const Case& c : {Case{0, 1, "手机"}, Case{1, 199, "电子邮件"}, Case{2, 201, "QQ"}, Case{3, 301, "新浪微博"},
                          Case{7, 7, std::nullopt}}) {
        const auto way = HVModelContactWay::initWithType(c.kind);
        EXPECT_EQ(way->type(), c.type);
        EXPECT_EQ(way->name(), c.label);
    }
}

TEST(HVModelContactWayTest, EqualityComparesTypeLabelAndValue) {
    auto way = HVModelContactWay::initWithType(0);
    way->setValue("13800000000");
    auto same = way->copy();
    same->setServerID(5);
    same->setRegType(1);
    EXPECT_TRUE(way->isEqualWithContactWay(*same));  // identifiers and flags do not count
    same->setName("办公电话");
    EXPECT_FALSE(way->isEqualWithContactWay(*same));
    auto withoutValue = HVModelContactWay::initWithType(0);
    EXPECT_FALSE(way->isEqualWithContactWay(*withoutValue));
    EXPECT_TRUE(withoutValue->isEqualWithContactWay(*HVModelContactWay::initWithType(0)));
}

TEST(HVModelContactWayTest, SortOrderIsBindingDescendingThenTypeAndValue) {
    auto make = [](std::optional<int64_t> bound, int64_t type, std::string value) {
        HVModelContactWay way;
        way.setBindingType(bound);
        way.setType(type);
        way.setValue(std::move(value));
        return way;
    };
    std::vector<HVModelContactWay> ways = {make(0, 2, "b"), make(1, 5, "a"), make(0, 1, "c"), make(0, 2, "a"),
                                           make(std::nullopt, 1, "a")};
    std::sort(ways.begin(), ways.end(), HVModelContactWay::getHalvoSortDescriptors());
    std::vector<std::string> order;
    for (const auto& way : ways) order.push_back(std::to_string(*way.type()) + *way.value());
    EXPECT_EQ(order, (std::vector<std::string>{"5a", "1c", "2a", "2b", "1a"}));
}

}  // namespace
}  // namespace quenta
