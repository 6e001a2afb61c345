/*
 * Checks the text codes by which the organisation tree is sorted. A code is the parent's code, a
 * hyphen, a letter with the sequence number, an underscore, and the id for a branch or the name
 * for a member entry. Tests write rows, call code(), then read codes, levels and paths back.
 */
#include <map>

#include <gtest/gtest.h>

#include "tests/Core/Business/OrganisationStoreFixture.h"

namespace quenta {
namespace {

using namespace test::OrganisationFile;
using HVOrganizationCodesTest = test::OrganisationStoreFixture;

// Numbers are padded to four digits and grow beyond them unshortened. Zero leaves the letter
// alone, and a value that is negative as a signed number appears as such, unpadded.
TEST(HVOrganizationSeqStringTest, KindLetterAndSequenceText) {
    const std::map<std::pair<uint32_t, uint32_t>, std::string> cases{
            {{0, 0}, "n"},         {{7, 0}, "n0007"},   {{42, 0}, "n0042"}, {{999, 0}, "n0999"},
            {{1000, 0}, "n1000"}, {{12345, 0}, "n12345"}, {{5, 1}, "m0005"}, {{static_cast<uint32_t>(-3), 0}, "n-3"}};
    for (const auto& [input, text] : cases) {
        EXPECT_EQ(HVOrganizaionManager::getSeqString(input.first, input.second), text) << input.first;
    }
}

TEST_F(HVOrganizationCodesTest, CodesLevelsAndPathsFollowTheParentChainWhateverTheRowOrder) {
    branch(1002, 1001, "Sales", 3);  // before its parent's row
    entry(1003, 1002, 501, "Li", "13800000001", 12);
    branch(1001, 0, "Root");
    code();
    EXPECT_EQ(codeOf(1001), "n_1001");
    EXPECT_EQ(codeOf(1002), "n_1001-n0003_1002");
    EXPECT_EQ(codeOf(1003), "n_1001-n0003_1002-m0012_Li");
    EXPECT_EQ(texts("select level from organizationTree order by code"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(texts("select path from organizationTree where type = 0 order by code"),
              (std::vector<std::string>{"Root", "Root-Sales"}));

    // This branch has no row in the file: its code is worked out from the parent's chain and its
    // own fields.
    HVModelOrganizationStruct created;
    created.structID = 77;
    created.parentID = 1002;
    created.type = 0;
    created.seq = 1;
    EXPECT_EQ(store()->structCodeMaker(created), "n_1001-n0003_1002-n0001_77");
}

TEST_F(HVOrganizationCodesTest, EveryRowOfATreeLargerThanOneReadIsCodedWhateverTheRowOrder) {
    // Branches far past the rows read at a time, each child's row before its parent's, the root last.
    constexpr int64_t kBranches = 4500;
    // Each branch's parent is half its id, rounded down, so 9 hangs under 4, 2 and 1. Counting
    // down writes children first.
    for (int64_t id = kBranches; id >= 2; --id) branch(id, id / 2, "b" + std::to_string(id));
    // Entry 10008 goes under branch 1 + 8 = 9, which is at level 3, so the entry is at level 4.
    for (int64_t id = 1; id <= 2000; ++id) entry(10000 + id, 1 + id % kBranches, id, "m" + std::to_string(id), "");
    branch(1, 0, "Root");
    code();
    EXPECT_EQ(texts("select struct_id from organizationTree where code is null or code = ''"), std::vector<std::string>{});
    EXPECT_EQ(codeOf(9), "n_1-n_2-n_4-n_9");
    EXPECT_EQ(codeOf(kBranches), codeOf(kBranches / 2) + "-n_" + std::to_string(kBranches));
    EXPECT_EQ(codeOf(10000 + 8), codeOf(9) + "-m_m8");
    EXPECT_EQ(texts("select level from organizationTree where struct_id = 10008"), std::vector<std::string>{"4"});
}

TEST_F(HVOrganizationCodesTest, SiblingsSortMembersFirstThenBySequenceTextThenId) {
    branch(1, 0, "Root");
    branch(2, 1, "two thousand", 2000);
    branch(3, 1, "ten thousand", 10000);
    branch(4, 1, "none", 0);
    branch(5, 1, "seven", 7);
    entry(6, 1, 601, "Li", "13800000001", 12);
    code();
    // The codes compare as text: m sorts before n, n0007 before n10000, and n10000 before n2000. A
    // branch without a number comes last, because the underscore sorts after the digits.
    EXPECT_EQ(texts("select struct_id from organizationTree order by code"),
              (std::vector<std::string>{"1", "6", "5", "3", "2", "4"}));
}

// A parent that cannot be found adds an empty code, which leaves the leading hyphen. The cycle of
// 3 and 4 is cut at 4, so 3 still gets a code built on it.
TEST_F(HVOrganizationCodesTest, AMissingParentOrACycleEndsWithCodesThatBeginWithAHyphen) {
    branch(1, 0, "Root");
    branch(2, 999, "orphan");
    branch(3, 4, "c1");
    branch(4, 3, "c2");
    code();
    EXPECT_EQ(codeOf(2), "-n_2");
    EXPECT_EQ(codeOf(4), "-n_4");
    EXPECT_EQ(codeOf(3), "-n_4-n_3");
    EXPECT_EQ(integer("select count(*) from organizationTree where path is null or path = ''"), 0);
}

}  // namespace
}  // namespace quenta
