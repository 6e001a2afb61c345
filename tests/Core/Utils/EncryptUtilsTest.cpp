/*
 * Checks the password, token and encryption helpers of EncryptUtils. The digest and AES tests
 * compare with fixed answers and share one chain of values: the digest of 123456 and kRandom lead
 * to kSessionKey, which later tests reuse. RSA output cannot be compared that way because its
 * padding is random, so those tests decrypt it with the private key of a certificate made at run
 * time. They choose the certificate through user defaults or an environment variable, and the
 * fixture clears the variable first.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/CryptoSettings.h"
#include "Core/Utils/EncryptUtils.h"
#include "tests/Core/Utils/CryptoTestKeys.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using test::fromHex;
using test::TestCertificate;
using test::toHex;

// Known answers computed independently (Python hashlib and an AES of another library).
const Bytes kDigest123456 = fromHex("d93ae65992caf6a8751e334d0a716ad8");
// The random and the digest of 123456 together give kSessionKey, so changing either constant means
// recomputing every answer below that uses it.
const std::string kRandom = "R4nd0m-7788";
const std::string kTime = "1700000000000";
const Bytes kSessionKey = fromHex("e238f39aece0593cc2d5516c6d3f6163");

TEST(EncryptUtilsTest, PasswordDigestIsTripleMD5) {
    struct Case {
        std::string password, digest;
    };
    // An empty password still has a digest and is not an error; the Chinese case fixes the answer
    // for text outside ASCII.
    for (const auto& c : std::vector<Case>{{"123456", toHex(kDigest123456)},
                                           {"", "8b8154f03b75f58a6c702235bf643629"},
                                           {"密码Pa55", "17d9491ceedee498728f33ae401b3183"}}) {
        auto digest = EncryptUtils::getPasswordMD5(c.password);
        ASSERT_TRUE(digest) << c.password;
        EXPECT_EQ(toHex(*digest), c.digest) << c.password;
    }
}

TEST(EncryptUtilsTest, SessionKeyDependsOnRandomAndDigest) {
    struct Case {
        Bytes digest;
        std::string random, key;
    };
    // An empty random is accepted and gives a key of its own, different from that of any other
    // row.
    for (const auto& c : std::vector<Case>{{kDigest123456, kRandom, toHex(kSessionKey)},
                                           {kDigest123456, "", "cadb2a4cd012c7b264ca9302cd9362d3"},
                                           {kDigest123456, "other", "17d7d77f5b412824e65e20e0f5a0229d"}}) {
        auto key = EncryptUtils::getSessionKeyForPassWord(c.digest, c.random);
        ASSERT_TRUE(key) << c.random;
        EXPECT_EQ(toHex(*key), c.key) << c.random;
    }
    Bytes otherDigest = kDigest123456;
    // Flips one bit in the last of the 16 bytes, so a key made from only the first part of the
    // digest would be caught.
    otherDigest[15] ^= 1;
    EXPECT_NE(EncryptUtils::getSessionKeyForPassWord(otherDigest, kRandom), kSessionKey);
    // A digest shorter than 16 bytes is refused rather than read past its end.
    EXPECT_FALSE(
        EncryptUtils::getSessionKeyForPassWord(Bytes(kDigest123456.begin(), kDigest123456.end() - 1), kRandom));
}

TEST(EncryptUtilsTest, LoginAndBindTokens) {
    // The tokens take the digest and the key as Base64 text: 16 bytes become 24 characters.
    const std::string base64Digest = CryptoFun::base64EncodeData(kDigest123456);
    const std::string base64Key = CryptoFun::base64EncodeData(kSessionKey);
    EXPECT_EQ(base64Digest, "2TrmWZLK9qh1HjNNCnFq2A==");
    // The input is random, time and secret joined by semicolons. With the same random and time,
    // exchanging the digest for the session key must give another token.
    EXPECT_EQ(EncryptUtils::getEncryptAuthToken(kRandom + ";" + kTime + ";" + base64Digest),
              "zx2vFtM0BcFx95iRGgRNkQ==");
    EXPECT_EQ(EncryptUtils::getEncryptAuthToken(kRandom + ";" + kTime + ";" + base64Key), "Kf3l4fRdwCctWDy32FtMwa==");
}

TEST(EncryptUtilsTest, AESPasswordForms) {
    EXPECT_EQ(EncryptUtils::getPasswordAES(kDigest123456, kRandom), "stgk+iqf+tsiGJAMtYzBBS81wFQxjWD5TCKRdhLknAU=");
    // The second argument is the session key that the random "other" gives in
    // SessionKeyDependsOnRandomAndDigest.
    EXPECT_EQ(EncryptUtils::getPasswordAESForModify(kDigest123456, fromHex("17d7d77f5b412824e65e20e0f5a0229d")),
              "Zn4C2CUXyoRTcvGGYuhFnuYrsNWUTteGs/PvWZ/5muE=");
    // The text is 11 bytes in UTF-8 (6 for the two Chinese characters, 5 for the rest), which
    // padding brings to one 16-byte block, so 24 Base64 characters.
    EXPECT_EQ(EncryptUtils::encryptStrToBase64StrByAES(kDigest123456, kRandom, "登录 text"),
              "FtI8FuBwel/E9YdikMFc/w==");
    EXPECT_EQ(EncryptUtils::decryptBase64StrToStrByAES(kDigest123456, kRandom, "FtI8FuBwel/E9YdikMFc/w=="),
              "登录 text");
    // Under another random the text does not come back.
    EXPECT_FALSE(EncryptUtils::decryptBase64StrToStrByAES(kDigest123456, "other", "FtI8FuBwel/E9YdikMFc/w=="));

    // With 15 bytes each function must return no value; getPasswordAESForModify is given the short
    // one as its second argument.
    const Bytes shortDigest(kDigest123456.begin(), kDigest123456.end() - 1);
    EXPECT_FALSE(EncryptUtils::getPasswordAES(shortDigest, kRandom));
    EXPECT_FALSE(EncryptUtils::getPasswordAESForModify(kDigest123456, shortDigest));
    EXPECT_FALSE(EncryptUtils::encryptStrToBase64StrByAES(shortDigest, kRandom, "text"));
}

// Fresh user defaults and no certificate in the environment, unless a test sets one.
class EncryptUtilsRSATest : public test::ManualClockTest {
protected:
    void configure(const Bytes& der) {
        // The setting holds Base64 of the DER bytes, without PEM lines.
        UserDefaults::standard().setString(CryptoSettings::kCertificateKey, CryptoFun::base64EncodeData(der));
    }
    std::string writeFile(const std::string& name, const std::string& content) {
        auto path = (home() / name).string();
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned. Binary mode keeps DER bytes unchanged.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Clears the variable before the test body runs and restores it when the fixture goes.
    // Overrides inside a test end earlier, so the two undo in the right order.
    test::ScopedEnvironment noFileOverride_{Configuration::kCertificateFile, std::nullopt};
};

TEST_F(EncryptUtilsRSATest, PasswordFormDecryptsWithThePrivateKey) {
    const auto& certificate = TestCertificate::rsa();
    configure(certificate.der);
    Error error;
    auto form = EncryptUtils::getPasswordRSA(kDigest123456, &error);
    ASSERT_TRUE(form) << error.description;
    auto blocks = CryptoFun::base64DecodeString(*form);
    ASSERT_TRUE(blocks);
    // One block of a 1024-bit key is 128 bytes.
    EXPECT_EQ(blocks->size(), 128u);
    EXPECT_EQ(certificate.decrypt(*blocks), kDigest123456);

    // PKCS#1 padding takes at least 11 bytes, so a 128-byte block holds at most 117. The 150 bytes
    // therefore need two blocks, 256 bytes in all.
    const std::string payment(150, 'p');
    auto encrypted = EncryptUtils::getStringRSA(payment);
    ASSERT_TRUE(encrypted);
    auto paymentBlocks = CryptoFun::base64DecodeString(*encrypted);
    ASSERT_TRUE(paymentBlocks);
    EXPECT_EQ(paymentBlocks->size(), 256u);
    EXPECT_EQ(certificate.decrypt(*paymentBlocks), toBytes(payment));
}

TEST_F(EncryptUtilsRSATest, CertificateFileOverridesTheSetting) {
    const auto& certificate = TestCertificate::rsa();
    configure(TestCertificate::ec().der);  // would fail if it were used
    // The same file variable must accept both forms, PEM text and raw DER; the second round
    // overwrites the first file.
    for (const auto& content : {certificate.pem(), toString(certificate.der)}) {
        test::ScopedEnvironment file(Configuration::kCertificateFile, writeFile("service.crt", content));
        auto form = EncryptUtils::getPasswordRSA(kDigest123456);
        ASSERT_TRUE(form);
        EXPECT_EQ(certificate.decrypt(*CryptoFun::base64DecodeString(*form)), kDigest123456);
    }
}

TEST_F(EncryptUtilsRSATest, UnusableCertificateGivesNoValueAndAClearError) {
    struct Case {
        std::string name;
        std::optional<std::string> setting, file;
        std::string errorMentions;
    };
    const std::string pem = TestCertificate::rsa().pem();
    // Each row breaks one stage: finding a certificate, decoding Base64, parsing X.509, the key
    // type, reading the file, and finding and decoding the PEM body. The files are written while
    // this list is built, before the first round; absent.crt is never written.
    for (const auto& c : std::vector<Case>{
             {"missing", std::nullopt, std::nullopt, CryptoSettings::kCertificateKey},
             {"not Base64", "MIIC*", std::nullopt, "not Base64"},
             {"not a certificate", CryptoFun::base64EncodeData(toBytes("hello")), std::nullopt, "not an X.509"},
             {"not RSA", CryptoFun::base64EncodeData(TestCertificate::ec().der), std::nullopt, "not an RSA key"},
             {"unreadable file", std::nullopt, (home() / "absent.crt").string(), "cannot be read"},
             {"PEM without end", std::nullopt, writeFile("cut.pem", pem.substr(0, pem.size() / 2)), "no PEM end"},
             {"PEM with foreign text", std::nullopt,
              writeFile("bad.pem", "-----BEGIN CERTIFICATE-----\nMII*\n-----END CERTIFICATE-----\n"), "malformed"}}) {
        // The setting outlives a round, so it is removed first; otherwise a row without one would
        // use the certificate of the row before.
        UserDefaults::standard().remove(CryptoSettings::kCertificateKey);
        if (c.setting) UserDefaults::standard().setString(CryptoSettings::kCertificateKey, *c.setting);
        test::ScopedEnvironment file(Configuration::kCertificateFile, c.file);

        Error error;
        EXPECT_FALSE(EncryptUtils::getPasswordRSA(kDigest123456, &error)) << c.name;
        EXPECT_NE(error.description.find(c.errorMentions), std::string::npos) << c.name << ": " << error.description;
        // An error may end up in a log, so it must not contain the digest that was to be
        // encrypted.
        EXPECT_EQ(error.description.find(CryptoFun::base64EncodeData(kDigest123456)), std::string::npos);
        // The error argument is optional, and leaving it out must still give no value.
        EXPECT_FALSE(EncryptUtils::getStringRSA("text")) << c.name;
    }
}

}  // namespace
}  // namespace quenta
