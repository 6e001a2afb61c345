/*
 * Checks CryptoFun against known answers, round trips and inputs it must refuse. Operations that
 * can fail return an optional, where no value means failure, and some RSA and certificate calls
 * can also fill an Error. AES works on 16-byte blocks with PKCS#7 padding and has variants that
 * carry the bytes as Base64 or UTF-8 text; RSA takes its public key from a DER certificate. The
 * last test covers the default symmetric key, looked up in the environment and the settings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/CryptoFun.h"
#include "Core/Utils/CryptoSettings.h"
#include "tests/Core/Utils/CryptoTestKeys.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using test::fromHex;
using test::TestCertificate;
using test::toHex;

// The key of the AES-128 examples of NIST SP 800-38A.
const Bytes kNistKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");

TEST(CryptoFunTest, MD5KnownAnswers) {
    struct Case {
        std::string input, digest;
    };
    for (const auto& c : std::vector<Case>{{"", "d41d8cd98f00b204e9800998ecf8427e"},
                                           {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                                           {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}}) {
        auto digest = CryptoFun().encryptStringMD5(toBytes(c.input));
        ASSERT_TRUE(digest) << c.input;
        EXPECT_EQ(toHex(*digest), c.digest) << c.input;
    }
}

TEST(CryptoFunTest, AESMatchesNistVectorsFollowedByAFullPaddingBlock) {
    struct Case {
        std::string key, plain, cipher;
    };
    // FIPS-197 appendix C.1 and SP 800-38A F.1.1, block 1.
    for (const auto& c : std::vector<Case>{{"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
                                            "69c4e0d86a7b0430d8cdb78070b4c55a"},
                                           {"2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172a",
                                            "3ad77bb40d7a3660a89ecaf32466ef97"}}) {
        CryptoFun crypto;
        auto encrypted = crypto.encryptDataAES(fromHex(c.plain), fromHex(c.key));
        ASSERT_TRUE(encrypted);
        // Padding always adds bytes, so a full block of 16 becomes 32. The published vectors cover
        // the bare block only, which is why just the first 16 bytes are compared.
        ASSERT_EQ(encrypted->size(), 32u);
        EXPECT_EQ(toHex(Bytes(encrypted->begin(), encrypted->begin() + 16)), c.cipher);
        EXPECT_EQ(crypto.decryptDataAES(*encrypted, fromHex(c.key)), fromHex(c.plain));
    }
}

TEST(CryptoFunTest, AESPadsEveryLengthWithPKCS7) {
    struct Case {
        size_t length;
        std::string cipher;
    };
    // Bytes 0, 1, 2, ... under the SP 800-38A key; computed with an independent AES.
    for (const auto& c : std::vector<Case>{{0, "a254be88e037ddd9d79fb6411c3f9df8"},
                                           {15, "fa67351c1aaaebd4155455b3c34681e9"},
                                           {16, "50fe67cc996d32b6da0937e99bafec60a254be88e037ddd9d79fb6411c3f9df8"},
                                           {17, "50fe67cc996d32b6da0937e99bafec60589685fddea74d57b3b2cc111b970d6b"}}) {
        // PKCS#7 fills up with bytes that hold the pad length: 15 bytes get one 0x01, 16 get a
        // whole block of 0x10, and 17 get fifteen 0x0f. Blocks are not chained: the padding block
        // a254be88... is the whole result for length 0 and reappears as the second block for
        // length 16.
        Bytes plain(c.length);
        for (size_t i = 0; i < c.length; ++i) plain[i] = static_cast<uint8_t>(i);
        CryptoFun crypto;
        auto encrypted = crypto.encryptDataAES(plain, kNistKey);
        ASSERT_TRUE(encrypted) << c.length;
        EXPECT_EQ(toHex(*encrypted), c.cipher) << c.length;
        EXPECT_EQ(crypto.decryptDataAES(*encrypted, kNistKey), plain) << c.length;
    }
}

TEST(CryptoFunTest, AESFailuresGiveNoValue) {
    const Bytes cipher = fromHex("3ad77bb40d7a3660a89ecaf32466ef97a254be88e037ddd9d79fb6411c3f9df8");
    CryptoFun crypto;
    // Shows that this cipher text and key work together, so each refusal below comes from the one
    // thing changed.
    ASSERT_TRUE(crypto.decryptDataAES(cipher, kNistKey));
    // Under the wrong key the last plain byte is 0x7b: not a padding.
    EXPECT_FALSE(crypto.decryptDataAES(cipher, fromHex("000102030405060708090a0b0c0d0e0f")));
    // The first block alone ends in 0x2a: bad padding.
    EXPECT_FALSE(crypto.decryptDataAES(Bytes(cipher.begin(), cipher.begin() + 16), kNistKey));
    EXPECT_FALSE(crypto.decryptDataAES(Bytes(cipher.begin(), cipher.end() - 1), kNistKey));
    // Even an empty text encrypts to one block, so no valid cipher text is empty.
    EXPECT_FALSE(crypto.decryptDataAES({}, kNistKey));
    // A key shorter than 16 bytes is refused rather than read past its end.
    EXPECT_FALSE(crypto.encryptDataAES(toBytes("abc"), Bytes(kNistKey.begin(), kNistKey.end() - 1)));
    EXPECT_FALSE(crypto.decryptDataAES(cipher, Bytes(kNistKey.begin(), kNistKey.end() - 1)));
}

TEST(CryptoFunTest, AESOfTextReadsTheResultAsUtf8) {
    CryptoFun crypto;
    const std::string text = "会议 at 10:00";
    // Base64 carries any cipher bytes as text. encryptStrToStrAES below needs the cipher bytes to
    // be UTF-8 themselves and so can fail on a good input and key.
    auto base64 = crypto.encryptStrToBase64StrAES(text, kNistKey);
    ASSERT_TRUE(base64);
    EXPECT_EQ(crypto.decryptBase64StrToStrAES(*base64, kNistKey), text);
    EXPECT_FALSE(crypto.decryptBase64StrToStrAES("not*base64", kNistKey));

    // Plain bytes that are not UTF-8 give no text.
    auto encrypted = crypto.encryptDataAES(fromHex("c328ff"), kNistKey);
    // Encryption takes any bytes, so the missing text below is due to the UTF-8 check: C3 opens a
    // two-byte sequence, but 28 cannot continue it.
    ASSERT_TRUE(encrypted);
    EXPECT_FALSE(crypto.decryptStringAES(*encrypted, kNistKey));
    // This cipher text (a254be88...) is not UTF-8 either.
    EXPECT_FALSE(crypto.encryptStrToStrAES("", kNistKey));
}

TEST(CryptoFunTest, Utf8TextAcceptsOnlyWellFormedSequences) {
    struct Case {
        std::string hex;
        bool valid;
    };
    // C0 AF would be a slash in two bytes where one is enough, ED A0 80 stands for U+D800, and F4
    // 90 80 80 for U+110000, one past the last code point. Nothing is replaced here: a bad
    // sequence refuses the whole text.
    for (const auto& c : std::vector<Case>{{"", true},
                                           {"616263", true},
                                           {"e4bc9ae8aeae", true},  // two CJK characters
                                           {"f09f9880", true},      // outside the BMP
                                           {"c0af", false},         // overlong
                                           {"eda080", false},       // surrogate
                                           {"e4bc", false},         // truncated
                                           {"f4908080", false},     // above U+10FFFF
                                           {"80", false}}) {        // lone continuation
        EXPECT_EQ(CryptoFun::utf8Text(fromHex(c.hex)).has_value(), c.valid) << c.hex;
    }
}

TEST(CryptoFunTest, Base64EncoderIsStandardWithPadding) {
    struct Case {
        std::string input, output;
    };
    // The last input splits into the 6-bit groups 62, 63, 62, 63, the two values for which
    // standard Base64 and its URL form use different characters.
    for (const auto& c : std::vector<Case>{{"", ""},
                                           {"a", "YQ=="},
                                           {"ab", "YWI="},
                                           {"abc", "YWJj"},
                                           {"foobar", "Zm9vYmFy"},
                                           {"\xfb\xff\xbf", "+/+/"}}) {
        EXPECT_EQ(CryptoFun::base64EncodeData(toBytes(c.input)), c.output) << c.output;
    }
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(CryptoFun::base64DecodeString(CryptoFun::base64EncodeData(all)), all);
}

TEST(CryptoFunTest, Base64DecoderLeniencyAndRefusals) {
    struct Case {
        std::string input;
        std::optional<std::string> output;
    };
    // White space and = are skipped and missing padding is accepted, while other foreign
    // characters refuse the whole input. A lone Y holds just 6 bits, too few for a byte. The NUL
    // case passes its length of 4, since the text would otherwise end at YW.
    for (const auto& c : std::vector<Case>{{"YW Jj\n", "abc"},
                                           {"\tYW\r\nJj\v\f", "abc"},
                                           {"YQ", "a"},
                                           {"Y=Q=", "a"},
                                           {"YWI", "ab"},
                                           {"", ""},
                                           {"Y", std::nullopt},
                                           {"YQ*=", std::nullopt},
                                           {"YW-J", std::nullopt},
                                           {std::string("YW\0J", 4), std::nullopt},
                                           {"YWJj\xc3\xa9", std::nullopt}}) {
        auto decoded = CryptoFun::base64DecodeString(c.input);
        ASSERT_EQ(decoded.has_value(), c.output.has_value()) << c.input;
        if (decoded) {
            EXPECT_EQ(toString(*decoded), *c.output) << c.input;
        }
    }
}

TEST(CryptoFunTest, RSAEncryptsInBlocksThatThePrivateKeyDecrypts) {
    const auto& certificate = TestCertificate::rsa();
    CryptoFun crypto;
    auto key = crypto.getPublicKey(certificate.der);
    ASSERT_TRUE(key);
    struct Case {
        size_t length;
        bool stringForm;
        size_t encrypted;
    };
    // The key gives 128-byte blocks, and PKCS#1 padding takes at least 11 bytes of each, which
    // leaves 117 for text. So 118 bytes need two blocks, and 300 split into 117, 117 and 66 make 3
    // * 128 = 384. encryptRSAWithString cuts at 100 instead, and an empty text gives no block at
    // all.
    for (const auto& c : std::vector<Case>{{0, false, 0},
                                           {117, false, 128},
                                           {118, false, 256},
                                           {300, false, 384},
                                           {100, true, 128},
                                           {101, true, 256}}) {
        std::string plain(c.length, 'x');
        // A running alphabet shows up swapped blocks: the second starts at index 117, and 117 % 26
        // = 13 gives an n, not an a.
        for (size_t i = 0; i < c.length; ++i) plain[i] = static_cast<char>('a' + i % 26);
        auto encrypted = c.stringForm ? crypto.encryptRSAWithString(plain, *key)
                                      : crypto.encryptStringRSA(plain, *key, CryptoFun::Padding::PKCS1);
        ASSERT_TRUE(encrypted) << c.length;
        EXPECT_EQ(encrypted->size(), c.encrypted) << c.length;
        EXPECT_EQ(certificate.decrypt(*encrypted), toBytes(plain)) << c.length;
    }
}

TEST(CryptoFunTest, RSADecryptionNeedsThePrivateKey) {
    const auto& certificate = TestCertificate::rsa();
    CryptoFun crypto;
    auto publicKey = crypto.getPublicKey(certificate.der);
    ASSERT_TRUE(publicKey);
    auto block = crypto.encryptDataRSA(toBytes("secret"), *publicKey, CryptoFun::Padding::PKCS1);
    ASSERT_TRUE(block);
    // PKCS#1 encryption padding is random, so the block itself cannot be compared with a fixed
    // answer, only its decryption.
    EXPECT_EQ(crypto.dencryptStringRSA(*block, certificate.privateKey(), CryptoFun::Padding::PKCS1), toBytes("secret"));

    Error error;
    EXPECT_FALSE(crypto.dencryptStringRSA(*block, *publicKey, CryptoFun::Padding::PKCS1, &error));
    EXPECT_EQ(error.domain, CryptoFun::kErrorDomain);
    EXPECT_FALSE(error.description.empty());
    // A block of the wrong size is refused.
    EXPECT_FALSE(crypto.dencryptStringRSA(Bytes(block->begin(), block->end() - 1), certificate.privateKey(),
                                          CryptoFun::Padding::PKCS1));
}

TEST(CryptoFunTest, GetPublicKeyRefusesWhatIsNotAnRSACertificate) {
    const Bytes good = TestCertificate::rsa().der;
    Bytes trailing = good;
    // DER states its own length, so a single byte after the certificate can be noticed, and it
    // must be refused, not ignored.
    trailing.push_back(0);
    for (const auto& bad : std::vector<Bytes>{{},
                                              toBytes("not a certificate"),
                                              Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
                                              trailing,
                                              TestCertificate::ec().der}) {
        // Each input gets a fresh Error, so the text of an earlier failure cannot satisfy the
        // checks.
        Error error;
        EXPECT_FALSE(CryptoFun().getPublicKey(bad, &error)) << bad.size();
        EXPECT_EQ(error.domain, CryptoFun::kErrorDomain);
        EXPECT_FALSE(error.description.empty());
    }
}

class CryptoFunSettingsTest : public test::ManualClockTest {
protected:
    // Keeps the variable unset during the test, since a value from the outside would win over the
    // setting and hide it.
    test::ScopedEnvironment noKeyOverride_{Configuration::kSymmetricKey, std::nullopt};
};

TEST_F(CryptoFunSettingsTest, DefaultSymmetricKeyComesFromTheSettings) {
    EXPECT_TRUE(CryptoFun().symmetricKey().empty());

    UserDefaults::standard().setString(CryptoSettings::kSymmetricKeyKey, "0123456789abcde");
    // The stored key has 15 characters and a zero byte is appended, which makes the 16 bytes of an
    // AES-128 key.
    Bytes expected = toBytes("0123456789abcde");
    expected.push_back(0);
    EXPECT_EQ(CryptoFun().symmetricKey(), expected);

    {
        // Wins over the stored setting, but only until this scope ends; the loop below depends on
        // the settings again.
        test::ScopedEnvironment override(Configuration::kSymmetricKey, "EDCBA9876543210");
        EXPECT_EQ(toString(CryptoFun().symmetricKey()).substr(0, 15), "EDCBA9876543210");
    }
    // The setting must have 15 characters: "too short" has 9 and the next value 16. The result is
    // an empty key, just as with no setting.
    for (const char* malformed : {"too short", "0123456789abcdef", "0123456789abc\x01e"}) {
        UserDefaults::standard().setString(CryptoSettings::kSymmetricKeyKey, malformed);
        EXPECT_TRUE(CryptoFun().symmetricKey().empty()) << malformed;
    }
}

}  // namespace
}  // namespace quenta
