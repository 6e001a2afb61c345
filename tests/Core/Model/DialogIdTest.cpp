#include "Core/Model/DialogId.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

TEST(DialogIdTest, TheTextFormRoundTrips) {
    for (const DialogId& dialog : {DialogId::group(1), DialogId::group(INT64_MAX), DialogId::personal("13900000002"),
                                   DialogId::personal("+8613900000002")}) {
        EXPECT_EQ(DialogId::parse(dialog.text()), dialog) << dialog.text();
    }
    EXPECT_EQ(DialogId::group(1024).text(), "Qun-1024");
    EXPECT_EQ(DialogId::personal("13900000002").text(), "13900000002");
    // A stored group row without an id keeps the text it always had.
    EXPECT_EQ(DialogId::group(0).text(), "Qun-0");
}

TEST(DialogIdTest, ParsingTellsGroupsFromPeersAndRefusesMalformedGroupIds) {
    struct Case {
        const char* text;
        std::optional<DialogId> parsed;
    };
    for (const auto& [text, parsed] : {
             Case{"Qun-7", DialogId::group(7)},
             Case{"Qun-007", DialogId::group(7)},
             Case{"13900000002", DialogId::personal("13900000002")},
             Case{"QUN-5", DialogId::personal("QUN-5")},  // the prefix is case-sensitive
             Case{"", std::nullopt},
             Case{"Qun-", std::nullopt},
             Case{"Qun-0", std::nullopt},
             Case{"Qun--5", std::nullopt},
             Case{"Qun- 12", std::nullopt},
             Case{"Qun-12abc", std::nullopt},
             Case{"Qun-99999999999999999999", std::nullopt},  // beyond 64 bits
         }) {
        EXPECT_EQ(DialogId::parse(text), parsed) << text;
    }
    const auto group = DialogId::parse("Qun-9007199254740993");
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isGroup());
    EXPECT_EQ(group->groupId(), 9007199254740993);
    EXPECT_EQ(group->mobile(), "");
    const auto peer = DialogId::parse("13900000002");
    ASSERT_TRUE(peer);
    EXPECT_FALSE(peer->isGroup());
    EXPECT_EQ(peer->groupId(), 0);
    EXPECT_EQ(peer->mobile(), "13900000002");
}

}  // namespace
}  // namespace quenta
