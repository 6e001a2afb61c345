/*
 * Pins down how JSON fields of the wrong type read as absent instead of throwing, and which Base64
 * text decodes.
 */
#include "Core/Model/JsonFields.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/Base64.h"

namespace quenta {
namespace {

using JsonFields::Json;

TEST(JsonFieldsTest, NumbersOfTheWrongTypeReadAsAbsent) {
    const auto body = Json::parse(R"({"id": 9007199254740993, "big": 18446744073709551615, "neg": -5,
        "real": 12.0, "flag": true, "text": "12", "list": [1], "map": {"a": 1}, "null": null})");
    EXPECT_EQ(JsonFields::int64(body, "id"), 9007199254740993LL);  // above 2^53, exact
    // This is 2^64 - 1, beyond a signed 64-bit integer; it reads as absent instead of wrapping
    // round to -1.
    EXPECT_EQ(JsonFields::int64(body, "big"), std::nullopt);
    EXPECT_EQ(JsonFields::int64(body, "neg"), -5);
    // A whole-valued real and a boolean do count as numbers, unlike the text "12".
    EXPECT_EQ(JsonFields::int64(body, "real"), 12);
    EXPECT_EQ(JsonFields::int64(body, "flag"), 1);
    for (const char* key : {"text", "list", "null", "missing"}) EXPECT_EQ(JsonFields::int64(body, key), std::nullopt);
    EXPECT_EQ(JsonFields::text(body, "text"), "12");
    EXPECT_EQ(JsonFields::text(body, "id"), std::nullopt);
    EXPECT_NE(JsonFields::array(body, "list"), nullptr);
    EXPECT_EQ(JsonFields::array(body, "text"), nullptr);
    EXPECT_EQ(JsonFields::array(body, "map"), nullptr);  // an object is no list
    EXPECT_NE(JsonFields::object(body, "map"), nullptr);
    EXPECT_EQ(JsonFields::object(body, "list"), nullptr);
    EXPECT_EQ(JsonFields::int64(Json::array(), "id"), std::nullopt);  // not an object at all
}

TEST(Base64Test, DecodesWithLineBreaksAndRejectsForeignCharacters) {
    EXPECT_EQ(Base64::encode(std::string_view("你好")), "5L2g5aW9");
    EXPECT_EQ(toString(*Base64::decode("5L2g\r\n5aW9")), "你好");
    // Two characters carry 12 bits, enough for one byte, so the missing "==" loses nothing.
    EXPECT_EQ(toString(*Base64::decode("YQ")), "a");  // padding left out
    EXPECT_EQ(toString(*Base64::decode("YWI=")), "ab");
    EXPECT_EQ(Base64::decode(""), Bytes{});
    // In turn: a foreign character, a lone character whose 6 bits cannot fill a byte, data after
    // the padding, and one padding sign too many.
    for (const char* bad : {"YQ*=", "Y", "YQ==YQ==", "YQ==="}) EXPECT_EQ(Base64::decode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace quenta
