/*
 * Checks a result made of a number and an optional text: written to a notification's dictionary,
 * read back, and taken from a server reply. Reading depends on the code: without a code of the
 * right type there is no outcome, while a text of the wrong type is merely dropped.
 */
#include "Core/Utils/Outcome.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

// Outcome::of reads a reply through these two accessors, so a plain local struct is enough and no
// base class is needed.
struct Reply {
    uint32_t code;
    std::optional<std::string> text;
    uint32_t stateCode() const { return code; }
    const std::optional<std::string>& stateDesc() const { return text; }
};

TEST(OutcomeTest, WritesTheNotificationKeysAndReadsThemBack) {
    // The key already present shows that writeTo adds its own keys and leaves the others alone.
    Dictionary info{{"groupid", int64_t{7}}};
    Outcome{5, "对方拒收"}.writeTo(info);
    EXPECT_EQ(std::any_cast<int64_t>(info.at("stateCode")), 5);
    EXPECT_EQ(std::any_cast<std::string>(info.at("stateDesc")), "对方拒收");
    EXPECT_EQ(std::any_cast<int64_t>(info.at("groupid")), 7);
    EXPECT_EQ(Outcome::from(info), (Outcome{5, "对方拒收"}));

    // Without a text the key is absent, and reads back absent.
    const Dictionary bare = Outcome{0, std::nullopt}.dictionary();
    EXPECT_EQ(bare.size(), 1u);
    EXPECT_EQ(Outcome::from(bare), (Outcome{0, std::nullopt}));
    EXPECT_EQ(Outcome::networkFailure().dictionary().size(), 2u);
}

TEST(OutcomeTest, AMissingOrMistypedCodeReadsAsNoOutcome) {
    struct Case {
        const char* name;
        Dictionary info;
        std::optional<Outcome> read;
    };
    // std::any gives a value back only as its exact type: a plain 0 is stored as int and does not
    // read as int64_t.
    const std::vector<Case> cases{
        {"no code", {{"stateDesc", std::string("x")}}, std::nullopt},
        {"misspelt key", {{"statecode", int64_t{0}}}, std::nullopt},
        {"an int, not an int64_t", {{"stateCode", 0}}, std::nullopt},
        {"a text that is not one", {{"stateCode", int64_t{2}}, {"stateDesc", 3}}, Outcome{2, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome::from(c.info), c.read) << c.name;
    EXPECT_EQ(Outcome::from(Notification("n", {}, {{"stateCode", int64_t{-2}}})), (Outcome{-2, std::nullopt}));
}

TEST(OutcomeTest, AReplysStatusKeepsItsUnsignedCode) {
    // An unreadable status reads as -1 in 32 unsigned bits; it stays a failure, not -1.
    EXPECT_EQ(Outcome::of(Reply{UINT32_MAX, std::nullopt}), (Outcome{4294967295, std::nullopt}));
    EXPECT_TRUE(Outcome::of(Reply{0, "ok"}).succeeded());
    EXPECT_EQ(Outcome::of(Reply{0, "ok"}).text(), "ok");
    EXPECT_EQ(Outcome::of(Reply{3, std::nullopt}).text(), "");
}

}  // namespace
}  // namespace quenta
