/*
 * Checks the text filters of FilterUtils and the device questions of DeviceDetection, mostly as
 * tables of input and expected answer. Several rows fix loose results that callers may rely on,
 * such as letters accepted in a mobile number. The device tests replace the process-wide
 * DeviceFacts, and one also changes the main screen's scale, so they put both back at the end for
 * the tests that follow.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/DeviceDetection.h"
#include "Core/Utils/DeviceFacts.h"
#include "Core/Utils/FilterUtils.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIScreen.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

TEST(FilterUtilsTest, RegularExpressionsWithGroups) {
    std::vector<std::string> groups;
    // The pattern may match anywhere in the text. A group that took no part gives an empty string,
    // so later groups keep their places: .com stays fourth.
    EXPECT_TRUE(FilterUtils::matches("([a-z]+)@([a-z]+)(\\.cn)?(\\.com)?", "mail: zhang@example.com", &groups));
    EXPECT_EQ(groups, (std::vector<std::string>{"zhang", "example", "", ".com"}));

    groups.clear();
    EXPECT_TRUE(FilterUtils::matches("张(.)", "姓名：张三", &groups));  // groups are cut as UTF-8 bytes
    EXPECT_EQ(groups, (std::vector<std::string>{"三"}));

    groups.clear();
    EXPECT_TRUE(FilterUtils::matches("^[0-9]+$", "123", &groups));
    // A pattern without groups matches and adds nothing to the list.
    EXPECT_TRUE(groups.empty());
    EXPECT_FALSE(FilterUtils::matches("^[0-9]+$", "12 3"));
    EXPECT_TRUE(FilterUtils::matches("b$", std::string_view("a\0b", 3)));  // the whole text, past a NUL byte

    // An open bracket, an unfinished set, a range whose minimum exceeds its maximum, a star with
    // nothing to repeat and a NUL inside the pattern all count as no match and leave the list
    // empty.
    for (std::string_view broken : {std::string_view("("), std::string_view("[a-"), std::string_view("a{2,1}"), std::string_view("*\\"), std::string_view("a\0b", 3)}) {
        groups.clear();
        EXPECT_FALSE(FilterUtils::matches(broken, "anything", &groups)) << broken;
        EXPECT_TRUE(groups.empty());
    }
    // Bytes that are not valid UTF-8 are handled as plain bytes: they neither stop the search nor
    // are refused in a pattern.
    EXPECT_FALSE(FilterUtils::matches("x", "\xFF\xFE"));
    EXPECT_TRUE(FilterUtils::matches("\xFF", "a\xFF"));
}

TEST(FilterUtilsTest, DisplayLengthCountsChineseTwice) {
    const std::string tenChinese = "一二三四五六七八九十";
    // Ten Chinese characters measure 20, and only a length above the limit is over it, so 19 is
    // exceeded and 20 is not.
    EXPECT_TRUE(FilterUtils::overInputLength(tenChinese, 19));
    EXPECT_FALSE(FilterUtils::overInputLength(tenChinese, 20));
    EXPECT_FALSE(FilterUtils::overInputLength(std::string(20, 'a'), 20));
    EXPECT_TRUE(FilterUtils::overInputLength(std::string(21, 'a'), 20));
    EXPECT_FALSE(FilterUtils::overInputLength("张三abc", 7));  // 2 + 2 + 3
    EXPECT_TRUE(FilterUtils::overInputLength("张三abc", 6));
    // The length is UTF-16 units plus half of the extra UTF-8 bytes: 3 + (6 - 3) / 2 is 4 in whole
    // numbers. Rounding each letter by itself would give 3.
    EXPECT_FALSE(FilterUtils::overInputLength("ééé", 4));       // 1.5 each, rounded down over the text
    EXPECT_TRUE(FilterUtils::overInputLength("ééé", 3));
    EXPECT_FALSE(FilterUtils::overInputLength("😀", 3));       // 2 units + (4 - 2) / 2
    EXPECT_TRUE(FilterUtils::overInputLength("😀", 2));
    EXPECT_FALSE(FilterUtils::overInputLength("", 0));
}

TEST(FilterUtilsTest, TextClasses) {
    EXPECT_TRUE(FilterUtils::isChineseString("张"));
    EXPECT_FALSE(FilterUtils::isChineseString("é"));
    // The answer goes by the whole text and not by script: two é have two bytes more than
    // characters, as one 张 has, while a single é has only one more.
    EXPECT_TRUE(FilterUtils::isChineseString("éé"));
    EXPECT_FALSE(FilterUtils::isChineseString("abc"));
    EXPECT_FALSE(FilterUtils::isChineseString(""));

    // Empty text passes the number check, so a caller that needs a number must test for emptiness
    // itself.
    EXPECT_TRUE(FilterUtils::filterNumberString(""));
    EXPECT_TRUE(FilterUtils::filterNumberString("0123"));
    EXPECT_FALSE(FilterUtils::filterNumberString("12 3"));
    EXPECT_FALSE(FilterUtils::filterNumberString("١٢"));  // Arabic-Indic digits are not 0-9

    // One letter among other signs is enough for true.
    EXPECT_TRUE(FilterUtils::filterCharacterString("--a--"));
    EXPECT_FALSE(FilterUtils::filterCharacterString("张三-!"));

    // Spaces, punctuation and the underscore are removed, while letters of any script shown here
    // and digits stay in their order.
    EXPECT_EQ(FilterUtils::filterNormalCharacterString("张 三-(Li)_1.é!"), "张三Li1é");
    EXPECT_EQ(FilterUtils::filterNormalCharacterString(""), "");

    EXPECT_TRUE(FilterUtils::isWhiteSpaceString(" \n\t"));
    EXPECT_TRUE(FilterUtils::isWhiteSpaceString(""));
    EXPECT_FALSE(FilterUtils::isWhiteSpaceString(" x"));
}

TEST(FilterUtilsTest, MobileNumbersAndEmailAddresses) {
    // True does not mean the text is all digits: letters after the 1 pass, and so do eleven
    // Chinese characters. A leading 0 or a text of ten characters fails.
    const std::pair<std::string_view, bool> mobiles[] = {
        {"13800138000", true}, {"1abcdefghij", true}, {"+8613800138000", true}, {"03800138000", false},
        {"1380013800", false}, {"", false},           {"一二三四五六七八九十十", true},
    };
    for (const auto& [text, mobile] : mobiles) EXPECT_EQ(FilterUtils::isMobileNumber(text), mobile) << text;

    // The last part must have two to four letters: info passes, while museum and c fail. The
    // address has to fill the whole text, so a line break with more after it is refused.
    const std::pair<std::string_view, bool> emails[] = {
        {"zhang.san@example.com", true}, {"a_b%c+d-e@mail-1.example.cn", true}, {"x@y.info", true},
        {"x@y.museum", false},           {"x@y.c", false},                     {"@example.com", false},
        {"zhang san@example.com", false}, {"张三@example.com", false},           {"a@b.com\nx", false},
        {"a@b@c.com", false},            {"", false},
    };
    for (const auto& [text, email] : emails) EXPECT_EQ(FilterUtils::validateEmail(text), email) << text;
}

class OwnNumberTest : public test::ManualClockTest {};

TEST_F(OwnNumberTest, ComparesWithTheStoredLoginNumber) {
    // With no stored number even an empty text is not one's own, so a missing setting never counts
    // as a match.
    EXPECT_FALSE(FilterUtils::isMyMobileNumber(""));
    EXPECT_FALSE(FilterUtils::isMyMobileNumber("13800138000"));
    UserDefaults::standard().setString("phoneNumber", "13800138000");
    EXPECT_TRUE(FilterUtils::isMyMobileNumber("13800138000"));
    EXPECT_FALSE(FilterUtils::isMyMobileNumber("13800138001"));
}

TEST(DeviceDetectionTest, KindsOfDevice) {
    struct Case {
        const char* model;
        const char* machine;
        int device;
        bool noCalls;
        const char* name;
    };
    // The model decides first, with iPod in any of three spellings; for iPhone the machine
    // separates iPhone1,1 (2) from later ones (3). An iPad makes no calls yet has no name of its
    // own, and an unknown model such as Linux counts as 3.
    const Case cases[] = {
        {"iPhone Simulator", "x86_64", 0, false, "iPhone Simulator"}, {"iPod touch", "iPod4,1", 1, true, "iPod Touch"},
        {"iPod Touch", "iPod1,1", 1, true, "iPod Touch"},             {"iPod", "iPod2,1", 1, true, "iPod Touch"},
        {"iPhone", "iPhone1,1", 2, false, "iPhone"},                  {"iPhone", "iPhone5,2", 3, false, "iPhone 3G"},
        {"iPad", "iPad2,1", 4, true, "Unknown"},                      {"Linux", "x86_64", 3, false, "iPhone 3G"},
    };
    for (const Case& c : cases) {
        DeviceFacts facts;
        facts.model = c.model;
        facts.machine = c.machine;
        // Replaces the facts for the whole process, so each row starts from a fresh DeviceFacts
        // and inherits nothing from the row before.
        DeviceFacts::setCurrent(facts);
        EXPECT_EQ(DeviceDetection::detectDevice(), c.device) << c.model;
        EXPECT_EQ(DeviceDetection::isIPodTouch(), c.noCalls) << c.model;
        EXPECT_EQ(DeviceDetection::returnDeviceName(false), c.name) << c.model;
    }
    DeviceFacts facts;
    facts.model = "iPhone Simulator";
    DeviceFacts::setCurrent(facts);
    // The flag changes the simulator's answer: with false it is named as such, with true it takes
    // the name of a phone.
    EXPECT_EQ(DeviceDetection::returnDeviceName(true), "iPhone 3G");
    DeviceFacts::resetCurrent();
}

TEST(DeviceDetectionTest, SystemVersionsAndScreens) {
    struct Case {
        const char* version;
        double scale;
        bool hd, ios5;
    };
    // High resolution needs both a major version of at least 4 and scale 2: 3.1.3 fails on the
    // version, 4.3 at scale 1 on the screen. A version without a leading number counts as old.
    const Case cases[] = {
        {"3.1.3", 2, false, false}, {"4.3", 2, true, false}, {"4.3", 1, false, false}, {"5.0.1", 2, true, true},
        {"10.3.1", 2, true, true},  // the whole major number, not its first digit
        {"", 2, false, false},      {"beta", 2, false, false},
    };
    for (const Case& c : cases) {
        DeviceFacts facts;
        facts.systemVersion = c.version;
        DeviceFacts::setCurrent(facts);
        UIScreen::mainScreen().setScale(c.scale);
        EXPECT_EQ(DeviceDetection::isHDShow(), c.hd) << c.version << " @" << c.scale;
        EXPECT_EQ(DeviceDetection::isIos5(), c.ios5) << c.version;
    }
    // Reset before the checks below, which need the default scale and not the one left by the last
    // row.
    UIScreen::mainScreen().reset();
    DeviceFacts::resetCurrent();
    // The screen's scale is the one the images are drawn for: a retina default, high resolution.
    DeviceFacts facts;
    facts.systemVersion = "6.1.3";
    DeviceFacts::setCurrent(facts);
    EXPECT_EQ(UIScreen::mainScreen().scale(), UIScreen::kDefaultScale);
    EXPECT_TRUE(DeviceDetection::isHDShow());
    DeviceFacts::resetCurrent();
    EXPECT_FALSE(DeviceFacts::current().systemVersion.empty());  // this machine's facts again
}

}  // namespace
}  // namespace quenta
