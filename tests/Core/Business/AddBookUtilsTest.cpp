/*
 * Checks with one table that a phone label is turned into the right display text and the right
 * numeric type.
 */
#include "Core/Business/AddBookUtils.h"

#include <gtest/gtest.h>

#include "Platform/AddressBook/AddressBookPerson.h"

namespace quenta {
namespace {

TEST(AddBookUtilsTest, EveryPhoneLabelGivesItsTextAndTypeAndAnyOtherLabelTheOtherTelephone) {
    struct Case {
        Text label;
        const char* text;
        int64_t type;
    };
    // Labels may share a result: mobile and iPhone both give type 1, and both faxes give 5. The
    // last three rows, a label of the user's own, an empty one and none at all, must fall back to
    // 99 just as kOther does.
    const Case cases[]{
        {std::string(AddressBookLabels::kWork), "办公电话", 4},
        {std::string(AddressBookLabels::kHome), "家庭电话", 3},
        {std::string(AddressBookLabels::kOther), "其它电话", 99},
        {std::string(AddressBookLabels::kMobile), "手机", 1},
        {std::string(AddressBookLabels::kIPhone), "手机", 1},
        {std::string(AddressBookLabels::kMain), "固定电话", 2},
        {std::string(AddressBookLabels::kPager), "其它电话", 99},
        {std::string(AddressBookLabels::kHomeFax), "传真", 5},
        {std::string(AddressBookLabels::kWorkFax), "传真", 5},
        {std::string("老家的座机"), "其它电话", 99},
        {std::string(), "其它电话", 99},
        {std::nullopt, "其它电话", 99},
    };
    // value_or keeps the failure message readable for the row without a label.
    for (const auto& c : cases) {
        EXPECT_EQ(AddBookUtils::convertMobileLabelToHVLabel(c.label), c.text) << c.label.value_or("(none)");
        EXPECT_EQ(AddBookUtils::getHVTypeOfMobileLabel(c.label), c.type) << c.label.value_or("(none)");
    }
}

}  // namespace
}  // namespace quenta
