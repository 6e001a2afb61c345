/*
 * Checks cipher, text and path helpers against fixed expected values. The first group calls pure
 * functions and compares their results with literals; the derivation test feeds one password
 * digest into three further calls. The path tests run on a fixture whose home folder stands in for
 * the user's, and they look at the disk as well as the returned string, because building a path
 * can create folders.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVTools.h"
#include "tests/Core/Utils/CryptoTestKeys.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

TEST(HVToolsTest, TeaKnownAnswersAndRoundTrip) {
    struct Case {
        std::array<uint32_t, 2> plain;
        std::array<uint32_t, 4> key;
        std::array<uint32_t, 2> cipher;
    };
    for (const auto& c : std::vector<Case>{
             {{0, 0}, {0, 0, 0, 0}, {0x41ea3a0a, 0x94baa940}},
             {{0x01234567, 0x89abcdef}, {0x00112233, 0x44556677, 0x8899aabb, 0xccddeeff}, {0x126c6b92, 0xc0653a3e}}}) {
        // The calls overwrite the block in place, so a copy is taken. The decryption then starts
        // from the ciphertext just produced and has to lead back to `c.plain`.
        auto block = c.plain;
        HVTools::tea_encrypt(block, c.key);
        EXPECT_EQ(block, c.cipher);
        HVTools::tea_decrypt(block, c.key);
        EXPECT_EQ(block, c.plain);
    }
}

TEST(HVToolsTest, BellNumberKeepsAsciiDigitsInOrder) {
    struct Case {
        std::string input, digits;
    };
    // The full-width １ and ２ are multi-byte UTF-8 characters, not ASCII digits, so "１２3" keeps
    // only "3".
    for (const auto& c :
         std::vector<Case>{{"", ""}, {"+86 138-0013-8000", "8613800138000"}, {"no digits", ""}, {"１２3", "3"}}) {
        EXPECT_EQ(HVTools::getBellNumber(c.input), c.digits) << c.input;
    }
}

TEST(HVToolsTest, Base64OfText) {
    EXPECT_EQ(HVTools::encodeBase64("abc"), "YWJj");
    EXPECT_EQ(HVTools::encodeBase64(""), "");
    EXPECT_EQ(HVTools::decodeBase64(HVTools::encodeBase64("你好, world")), "你好, world");
    EXPECT_FALSE(HVTools::decodeBase64("/w=="));  // the byte 0xff is not UTF-8
    // '#' is outside the Base64 alphabet, and the whole input is refused rather than the character
    // skipped.
    EXPECT_FALSE(HVTools::decodeBase64("YW#J"));
}

TEST(HVToolsTest, OlderNamesGiveTheSameDerivations) {
    const Bytes digest = test::fromHex("d93ae65992caf6a8751e334d0a716ad8");
    EXPECT_EQ(HVTools::getPasswordMD5("123456"), digest);
    EXPECT_EQ(HVTools::getSessionKeyForPassWord(digest, "R4nd0m-7788"),
              test::fromHex("e238f39aece0593cc2d5516c6d3f6163"));
    EXPECT_EQ(HVTools::getPasswordAES(digest, "R4nd0m-7788"), "stgk+iqf+tsiGJAMtYzBBS81wFQxjWD5TCKRdhLknAU=");
    EXPECT_EQ(HVTools::getStringByAES(digest, "R4nd0m-7788", "登录 text"), "FtI8FuBwel/E9YdikMFc/w==");
}

using HVToolsDocumentTest = test::ManualClockTest;

TEST_F(HVToolsDocumentTest, DocumentPathsStayInTheDocumentsFolder) {
    const auto documents = home() / "Documents";
    EXPECT_EQ(HVTools::getDocumentFullName("a.txt"), (documents / "a.txt").string());
    EXPECT_EQ(HVTools::getDocumentFullName("voice/a.amr"), (documents / "voice" / "a.amr").string());

    // With a folder given, the missing levels MsgImages and 2024 are both created by the call.
    auto path = HVTools::getDocumentFullName("b.png", "MsgImages/2024");
    EXPECT_EQ(path, (documents / "MsgImages" / "2024" / "b.png").string());
    EXPECT_TRUE(std::filesystem::is_directory(documents / "MsgImages" / "2024"));
}

TEST_F(HVToolsDocumentTest, DocumentPathsNeverLeaveTheDocumentsFolder) {
    const auto documents = home() / "Documents";
    struct Case {
        std::string name, folder, path;
    };
    // A folder that would escape yields an empty path, while slashes in a name become underscores:
    // "../../x" turns into the single file name ".._.._x".
    const Case cases[] = {
        {"x", "../../escaped", ""},
        {"x", "/tmp/escaped", ""},
        {"../../x", "MsgImages", (documents / "MsgImages" / ".._.._x").string()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HVTools::getDocumentFullName(c.name, c.folder), c.path) << c.name << " in " << c.folder;
    }
    // From home/Documents, "../../escaped" would land beside the home folder, so a refused path
    // must not have created it.
    EXPECT_FALSE(std::filesystem::exists(home().parent_path() / "escaped"));
    for (const char* name : {"../x", "/etc/passwd"}) EXPECT_EQ(HVTools::getDocumentFullName(name), "") << name;
}

}  // namespace
}  // namespace quenta
