/*
 * Checks the text, file type, size and identity helpers of CoreUtils, mostly with tables of inputs
 * and expected results. The helpers are static, but getClientNativeId depends on the current
 * DeviceFacts, which the tests share: a test puts changed facts in with setCurrent, calls the
 * helper and goes back with resetCurrent.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DeviceFacts.h"

namespace quenta {
namespace {

TEST(CoreUtilsTest, TextTests) {
    EXPECT_EQ(CoreUtils::stringByTrimmingWhitespace("\n 张三 \t"), "张三");
    // The length counts UTF-16 units after trimming: 1 for the letter and 2 for the emoji make 3.
    EXPECT_EQ(CoreUtils::lengthOfStringByTrimmingWhitespace("  a😀 "), 3u);
    EXPECT_TRUE(CoreUtils::isWhitespaceAndNewlines(""));
    EXPECT_TRUE(CoreUtils::isWhitespaceAndNewlines(" \r\n\t"));
    EXPECT_FALSE(CoreUtils::isWhitespaceAndNewlines(" x "));
    EXPECT_FALSE(CoreUtils::IsStringWithAnyText(std::nullopt));
    EXPECT_FALSE(CoreUtils::IsStringWithAnyText(""));
    EXPECT_TRUE(CoreUtils::IsStringWithAnyText(" "));
    EXPECT_EQ(CoreUtils::filterMobileNumber("+86 (138) 0013-8000"), "+8613800138000");
    EXPECT_TRUE(CoreUtils::compareCaseInsense("ZhangSan", "zhang"));
    EXPECT_FALSE(CoreUtils::compareCaseInsense("Zh", "zhang"));  // shorter than the prefix
    // An empty prefix matches nothing, and neither does an empty search text in rangeOfToString
    // below, unlike std::string::find, which finds an empty string at once.
    EXPECT_FALSE(CoreUtils::compareCaseInsense("Zhang", ""));
    EXPECT_TRUE(CoreUtils::rangeOfToString("张三丰", "三"));
    EXPECT_FALSE(CoreUtils::rangeOfToString("张三丰", ""));
    EXPECT_TRUE(CoreUtils::rangeOfToStringArray({"李四", "张三丰"}, "三"));
    EXPECT_FALSE(CoreUtils::rangeOfToStringArray({}, "三"));
    EXPECT_FALSE(CoreUtils::isHasInCapital("张三", "zs"));
}

TEST(CoreUtilsTest, ExtensionsAndMimeTypes) {
    const std::pair<std::string_view, std::string_view> extensions[] = {
        {"  Report.PDF  ", "pdf"}, {"archive.tar.GZ", "gz"}, {"name.", ""}, {"README", ""}, {"", ""},
    };
    for (const auto& [name, extension] : extensions) EXPECT_EQ(CoreUtils::getExtensionFromFileName(name), extension) << name;

    // Only the last path component counts, so the dot in dir.pdf gives noextension no type and the
    // general octet-stream is used.
    const std::pair<std::string_view, std::string_view> mimes[] = {
        {"/tmp/a.JPG", "image/jpeg"},
        {"photo.png", "image/png"},
        {"x.bmp", "image/x-ms-bmp"},
        {"plan.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"sheet.xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12"},
        {"deck.ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow"},
        {"a.htm", "text/html"},
        {"voice.amr", "audio/amr"},
        {"clip.mov", "video/quicktime"},
        {"data.unknownext", "application/octet-stream"},
        {"dir.pdf/noextension", "application/octet-stream"},
    };
    for (const auto& [path, mime] : mimes) EXPECT_EQ(CoreUtils::getMimeByFilename(path), mime) << path;
}

TEST(CoreUtilsTest, ShortTypesOfMimeTypes) {
    // Matching is case-sensitive, so IMAGE/PNG has no short type. Office types of one family share
    // a name: the Excel add-in and the spreadsheet template both give xls.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"image/jpeg", "jpeg"},
        {"image/png", "png"},
        {"image/x-ms-bmp", "bmp"},
        {"application/vnd.ms-word.template.macroEnabled.12", "doc"},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.template", "xls"},
        {"application/vnd.ms-excel.addin.macroEnabled.12", "xls"},
        {"application/vnd.ms-powerpoint.slideshow.macroEnabled.12", "ppt"},
        {"application/pdf", "pdf"},
        {"text/html", "html"},
        {"text/plain", "txt"},
        {"text/xml", "xml"},
        {"audio/amr", "audio"},
        {"audio/x-anything", "audio"},
        {"video/mp4", "video"},
        {"image/gif", ""},
        {"IMAGE/PNG", ""},
        {"", ""},
        {"voice", ""},
    };
    for (const auto& [mime, shortType] : cases) EXPECT_EQ(CoreUtils::getTypeByMime(mime), shortType) << mime;

    EXPECT_TRUE(CoreUtils::isVoiceWithMimeType("voice"));
    EXPECT_FALSE(CoreUtils::isVoiceWithMimeType("audio/amr"));
    for (const char* image : {"image/gif", "image/jpeg", "image/png", "image/tiff", "image/x-ms-bmp", ""}) {
        EXPECT_TRUE(CoreUtils::isImageWithMimeType(std::string(image))) << image;
    }
    // No type and an empty type both count as an image, so a caller that needs a known type must
    // check for them first.
    EXPECT_TRUE(CoreUtils::isImageWithMimeType(std::nullopt));
    EXPECT_FALSE(CoreUtils::isImageWithMimeType(std::string("image/webp")));
    EXPECT_FALSE(CoreUtils::isImageWithMimeType(std::string("application/pdf")));
}

TEST(CoreUtilsTest, SizeTexts) {
    // The unit changes only above a limit, not at it: 1024 stays in bytes, and 1025 / 1024 rounds
    // to 1.00K. There is no unit for gigabytes, so 5 GiB is 5120.00M. The LL keeps that product
    // from overflowing an int.
    const std::pair<int64_t, std::string_view> cases[] = {
        {0, "0.00B"}, {1024, "1024.00B"}, {1025, "1.00K"}, {1536, "1.50K"}, {1048576, "1024.00K"}, {1048577, "1.00M"},
        {5LL * 1024 * 1024 * 1024, "5120.00M"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(CoreUtils::getDocFileSizeString(bytes), text) << bytes;
}

TEST(CoreUtilsTest, IdentityAndFraming) {
    const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = CoreUtils::getUUID();
        EXPECT_TRUE(std::regex_match(id, uuid)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);

    // The size is big-endian: 00 00 01 02 gives 1 * 256 + 2 = 258, and the fifth byte is ignored.
    // Fewer than four bytes give 0.
    EXPECT_EQ(CoreUtils::getPackageHeaderSize({0x00, 0x00, 0x01, 0x02, 0xFF}), 258u);
    EXPECT_EQ(CoreUtils::getPackageHeaderSize({0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFu);
    EXPECT_EQ(CoreUtils::getPackageHeaderSize({0x00, 0x01, 0x02}), 0u);

    DeviceFacts facts = DeviceFacts::thisMachine();
    EXPECT_FALSE(facts.identifier.empty());
    facts.identifier = "0123456789abcdef";
    DeviceFacts::setCurrent(facts);
    EXPECT_EQ(CoreUtils::getClientNativeId(), "0123456789abcdef");
    for (const char* shortened : {"iPhone Simulator", "iPod touch"}) {
        facts.model = shortened;
        // facts is a copy, so the changed model takes effect only through this call. For these two
        // models the id is cut to its first six characters.
        DeviceFacts::setCurrent(facts);
        EXPECT_EQ(CoreUtils::getClientNativeId(), "012345");
    }
    // No fixture cleans up after this test, so without this call later tests would see the
    // invented identifier.
    DeviceFacts::resetCurrent();
}

// The service and anyone who reads the traffic see an id of this application only: the machine's
// own id (shared by every program on it) is never sent.
TEST(CoreUtilsTest, ClientNativeIdIsDerivedForThisApplicationNeverTheMachineId) {
    DeviceFacts::resetCurrent();
    const std::string sent = CoreUtils::getClientNativeId();
    EXPECT_TRUE(std::regex_match(sent, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << sent;
    EXPECT_EQ(DeviceFacts::thisMachine().identifier, sent);  // stable
    std::ifstream file("/etc/machine-id");
    std::string machineId;
    std::getline(file, machineId);
    // Without the file the line is empty, and an empty search text is found at position 0, so the
    // first check below would fail for no reason.
    if (!machineId.empty()) {
        std::string lowered = sent;
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return std::tolower(c); });
        // A machine id is plain lowercase hex, so capitals and hyphens must go before the two can
        // be compared.
        lowered.erase(std::remove(lowered.begin(), lowered.end(), '-'), lowered.end());
        EXPECT_EQ(lowered.find(machineId.substr(0, 8)), std::string::npos);
        EXPECT_NE(lowered, machineId);
    }
}

TEST(CoreUtilsTest, ResourceIdOfAnImagePath) {
    const std::string id = "0F8E3C1A-1234-4ABC-8DEF-0123456789AB";
    // The id may be followed by an underscore and a size or directly by the extension. A hyphen
    // before the size, a missing extension or a name too short for an id gives nullopt.
    EXPECT_EQ(CoreUtils::getResIDfromImgPath("/docs/res/image/" + id + "_200.png"), id);
    EXPECT_EQ(CoreUtils::getResIDfromImgPath(id + ".png"), id);
    EXPECT_EQ(CoreUtils::getResIDfromImgPath("/x/" + id + "-200.png"), std::nullopt);
    EXPECT_EQ(CoreUtils::getResIDfromImgPath("/x/" + id), std::nullopt);
    EXPECT_EQ(CoreUtils::getResIDfromImgPath("/x/short_200.png"), std::nullopt);
    EXPECT_EQ(CoreUtils::getResIDfromImgPath(""), std::nullopt);
}

}  // namespace
}  // namespace quenta
