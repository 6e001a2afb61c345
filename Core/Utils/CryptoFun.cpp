/*
 * Computes MD5 digests, runs AES-128 and RSA through OpenSSL's EVP interface, and converts bytes
 * to and from Base64 and checked UTF-8 text. The AES text variants are short chains of conversions
 * that meet in doCipherAES, and the RSA encryption variants meet in encryptRSAInBlocks, differing
 * only in the largest chunk they allow. OpenSSL objects are held by owning pointers, so early
 * returns release them. Failed library calls go through reportFailure, which leaves the thread's
 * error queue empty for the next operation. The AES operations take their key as an argument and
 * do not read the stored default key.
 */
#include "Core/Utils/CryptoFun.h"

#include <algorithm>
#include <array>
#include <climits>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "Core/Utils/CryptoSettings.h"

namespace quenta {

namespace {

constexpr size_t kAESBlockLength = 16;
// The least PKCS#1 v1.5 encryption padding adds to a block: two fixed bytes, eight random nonzero
// bytes and a zero separator. A 2048-bit key has 256-byte blocks and so carries at most 245 bytes
// in each.
constexpr size_t kPKCS1Overhead = 11;
constexpr size_t kStringRSAChunk = 100;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

// Built at compile time with one entry per byte value, so a lookup by unsigned char needs no range
// check. 'A' maps to 0, '/' to 63, and bytes outside the alphabet keep kInvalid.
constexpr std::array<int8_t, 256> kReverseAlphabet = [] {
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    for (size_t value = 0; value < kAlphabet.size(); ++value) {
        table[static_cast<unsigned char>(kAlphabet[value])] = static_cast<int8_t>(value);
    }
    return table;
}();

// The range from '\t' to '\r' also covers line feed, vertical tab and form feed. Since '=' is
// skipped wherever it stands, the decoder works out the length from the characters it counts.
bool isBase64Skipped(unsigned char c) { return c == '=' || c == ' ' || (c >= '\t' && c <= '\r'); }

// Empties the thread's OpenSSL error queue and, when asked, reports the failure with the library's
// reason code (-1 when it left none). The texts name the step, never the data.
void reportFailure(Error* error, const std::string& step) {
    // The code must be read before the queue is cleared, and the queue is cleared before the null
    // check so that callers without an Error also leave nothing behind.
    unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (!error) return;
    std::string description = step;
    if (code) {
        // OpenSSL returns null for a code it has no text for; the description is then the step
        // alone.
        if (const char* reason = ERR_reason_error_string(code)) description += ": " + std::string(reason);
    }
    *error = Error{CryptoFun::kErrorDomain, code ? ERR_GET_REASON(code) : -1, description};
}

int opensslPadding(CryptoFun::Padding padding) {
    switch (padding) {
        case CryptoFun::Padding::PKCS1:
            return RSA_PKCS1_PADDING;
    }
    // Reached only by a value outside the enumerators.
    return RSA_PKCS1_PADDING;
}

std::optional<size_t> rsaBlockLength(const CryptoFun::Key& key) {
    if (!key.get() || !EVP_PKEY_is_a(key.get(), "RSA")) return std::nullopt;
    int size = EVP_PKEY_get_size(key.get());
    // Also catches the zero or negative size OpenSSL gives on failure. Every length returned is
    // above 11, so the chunk size in encryptRSAInBlocks is at least 1 and its division never has a
    // zero divisor.
    if (size <= static_cast<int>(kPKCS1Overhead)) return std::nullopt;
    return static_cast<size_t>(size);
}

// The init function chooses between encryption and decryption. It has to run before the padding is
// set, because the padding applies to an operation already begun. A failed step gives an empty
// pointer, and the caller reports it.
KeyContext keyContext(const CryptoFun::Key& key, int (*init)(EVP_PKEY_CTX*), CryptoFun::Padding padding) {
    KeyContext context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr), EVP_PKEY_CTX_free);
    if (!context || init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), opensslPadding(padding)) <= 0) {
        return KeyContext(nullptr, EVP_PKEY_CTX_free);
    }
    return context;
}

}  // namespace

// The configured key is read once, here; a later change of configuration does not reach an
// existing object.
CryptoFun::CryptoFun() : symmetricKey_(CryptoSettings::symmetricKey()) {}

std::optional<Bytes> CryptoFun::encryptStringMD5(const Bytes& bytes) const {
    // Sized for the largest digest OpenSSL can write, then cut to the length actually written.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != kDigestLength) {
        // With no Error to fill, this call serves only to clear the error queue.
        reportFailure(nullptr, "MD5");
        return std::nullopt;
    }
    digest.resize(length);
    return digest;
}

std::optional<Bytes> CryptoFun::encryptDataAES(const Bytes& data, const Bytes& key) const {
    return doCipherAES(data, key, Operation::encrypt);
}

std::optional<Bytes> CryptoFun::decryptDataAES(const Bytes& data, const Bytes& key) const {
    return doCipherAES(data, key, Operation::decrypt);
}

std::optional<Bytes> CryptoFun::doCipherAES(const Bytes& data, const Bytes& key, Operation context) const {
    // OpenSSL reads 16 bytes from the key pointer without knowing the buffer's length, so a
    // shorter key must be stopped here. The size limit keeps both the input length and the padded
    // output length within the int that the EVP calls use.
    if (key.size() < kAESKeyLength || data.size() > static_cast<size_t>(INT_MAX) - kAESBlockLength) {
        return std::nullopt;
    }
    CipherContext cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes on encryption: 5 bytes become 16, and 16 become 32.
    Bytes output(data.size() + kAESBlockLength);
    int updated = 0, finished = 0;
    // The chain stops at the first failure, so no step runs on a context that was not set up. The
    // final call writes behind what the update wrote: encrypting 20 bytes gives 16 from the update
    // and 16 from the final call, and decrypting those 32 gives 16 and then 4.
    bool ok =
        cipher &&
        EVP_CipherInit_ex2(cipher.get(), EVP_aes_128_ecb(), key.data(), nullptr, context == Operation::encrypt ? 1 : 0,
                           nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(cipher.get(), 1) == 1 &&
        EVP_CipherUpdate(cipher.get(), output.data(), &updated, data.data(), static_cast<int>(data.size())) == 1 &&
        EVP_CipherFinal_ex(cipher.get(), output.data() + updated, &finished) == 1;
    if (!ok) {
        // A failed decryption may have written plain bytes already.
        OPENSSL_cleanse(output.data(), output.size());
        reportFailure(nullptr, "AES");
        return std::nullopt;
    }
    output.resize(static_cast<size_t>(updated + finished));
    return output;
}

std::optional<Bytes> CryptoFun::encryptStringAES(std::string_view text, const Bytes& key) const {
    return encryptDataAES(toBytes(text), key);
}

std::optional<std::string> CryptoFun::decryptStringAES(const Bytes& data, const Bytes& key) const {
    auto plain = decryptDataAES(data, key);
    return plain ? utf8Text(*plain) : std::nullopt;
}

std::optional<std::string> CryptoFun::encryptStrToBase64StrAES(std::string_view text, const Bytes& key) const {
    auto encrypted = encryptStringAES(text, key);
    return encrypted ? std::optional(base64EncodeData(*encrypted)) : std::nullopt;
}

std::optional<std::string> CryptoFun::decryptBase64StrToStrAES(std::string_view base64, const Bytes& key) const {
    auto data = base64DecodeString(base64);
    return data ? decryptStringAES(*data, key) : std::nullopt;
}

std::optional<std::string> CryptoFun::encryptStrToStrAES(std::string_view text, const Bytes& key) const {
    auto encrypted = encryptStringAES(text, key);
    return encrypted ? utf8Text(*encrypted) : std::nullopt;
}

std::optional<std::string> CryptoFun::decryptStrToStrAES(std::string_view text, const Bytes& key) const {
    return decryptStringAES(toBytes(text), key);
}

std::string CryptoFun::base64EncodeData(const Bytes& data) {
    std::string text;
    // Four characters for each started group of three bytes, so 4 bytes reserve 8 characters.
    text.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes form one 24-bit number that is cut into four 6-bit indexes, highest first:
        // "Man" is 0x4d616e, giving 19, 22, 5 and 46, or "TWFu".
        uint32_t group = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(group >> shift) & 0x3f];
    }
    // One byte left over gives two characters and "==" ("M" becomes "TQ=="); two bytes give three
    // characters and "=".
    size_t rest = data.size() - i;
    if (rest > 0) {
        uint32_t group = uint32_t(data[i]) << 16 | (rest == 2 ? uint32_t(data[i + 1]) << 8 : 0);
        text += kAlphabet[(group >> 18) & 0x3f];
        text += kAlphabet[(group >> 12) & 0x3f];
        text += rest == 2 ? kAlphabet[(group >> 6) & 0x3f] : '=';
        text += '=';
    }
    return text;
}

std::optional<Bytes> CryptoFun::base64DecodeString(std::string_view text) {
    Bytes data;
    data.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int count = 0;
    for (char character : text) {
        auto c = static_cast<unsigned char>(character);
        if (isBase64Skipped(c)) continue;
        int8_t value = kReverseAlphabet[c];
        if (value == kInvalid) return std::nullopt;
        // At most four 6-bit values gather before the reset, so the group never exceeds 24 bits.
        group = group << 6 | static_cast<uint32_t>(value);
        if (++count == 4) {
            data.push_back(static_cast<uint8_t>(group >> 16));
            data.push_back(static_cast<uint8_t>(group >> 8));
            data.push_back(static_cast<uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // Characters left after the last full group of four. One holds only 6 bits, too few for a
    // byte. Two hold 12 bits, of which the low 4 are dropped: "TQ" is 0x4d0, giving 0x4d, "M".
    // Three hold 18 bits, giving two bytes with the low 2 dropped.
    switch (count) {
        case 1:
            return std::nullopt;
        case 2:
            data.push_back(static_cast<uint8_t>(group >> 4));
            break;
        case 3:
            data.push_back(static_cast<uint8_t>(group >> 10));
            data.push_back(static_cast<uint8_t>(group >> 2));
            break;
        default:
            break;
    }
    return data;
}

std::optional<CryptoFun::Key> CryptoFun::getPublicKey(const Bytes& certificate, Error* error) const {
    const unsigned char* cursor = certificate.data();
    Certificate parsed(d2i_X509(nullptr, &cursor, static_cast<long>(certificate.size())), X509_free);
    // d2i_X509 moves the cursor past what it parsed, so a cursor short of the end means extra
    // bytes follow the certificate, and the data is refused.
    if (!parsed || cursor != certificate.data() + certificate.size()) {
        reportFailure(error, "The certificate is not an X.509 certificate in DER form");
        return std::nullopt;
    }
    // X509_get_pubkey hands over a reference of its own, so the key outlives the certificate,
    // which is freed on return.
    Key key(std::shared_ptr<EVP_PKEY>(X509_get_pubkey(parsed.get()), EVP_PKEY_free));
    if (!key.get()) {
        reportFailure(error, "The certificate's public key cannot be read");
        return std::nullopt;
    }
    if (!rsaBlockLength(key)) {
        reportFailure(error, "The certificate's public key is not an RSA key");
        return std::nullopt;
    }
    return key;
}

std::optional<Bytes> CryptoFun::encryptDataRSA(const Bytes& data, const Key& usingKey, Padding padding,
                                               Error* error) const {
    // SIZE_MAX leaves the room in the key's block as the only limit on a chunk.
    return encryptRSAInBlocks(data, usingKey, padding, SIZE_MAX, error);
}

std::optional<Bytes> CryptoFun::encryptStringRSA(std::string_view text, const Key& usingKey, Padding padding,
                                                 Error* error) const {
    return encryptDataRSA(toBytes(text), usingKey, padding, error);
}

std::optional<Bytes> CryptoFun::encryptRSAWithString(std::string_view text, const Key& usingKey, Error* error) const {
    return encryptRSAInBlocks(toBytes(text), usingKey, Padding::PKCS1, kStringRSAChunk, error);
}

std::optional<Bytes> CryptoFun::encryptRSAInBlocks(const Bytes& data, const Key& key, Padding padding, size_t maxChunk,
                                                   Error* error) const {
    auto blockLength = rsaBlockLength(key);
    if (!blockLength) {
        reportFailure(error, "RSA encryption needs an RSA key");
        return std::nullopt;
    }
    // Tested after the key, so an unusable key is an error even when there is nothing to encrypt.
    if (data.empty()) return Bytes{};
    auto context = keyContext(key, EVP_PKEY_encrypt_init, padding);
    if (!context) {
        reportFailure(error, "RSA encryption cannot start");
        return std::nullopt;
    }
    // With a 256-byte key and no cap, 300 bytes split into 245 and 55, giving 512 bytes of output;
    // with the cap of 100 they make three blocks and 768 bytes.
    size_t chunk = std::min(*blockLength - kPKCS1Overhead, maxChunk);
    size_t blocks = (data.size() + chunk - 1) / chunk;
    Bytes output(blocks * *blockLength);
    for (size_t block = 0; block < blocks; ++block) {
        size_t offset = block * chunk;
        size_t length = std::min(chunk, data.size() - offset);
        // Goes in as the room for the block and comes back as the length written, so it is set
        // anew for each block. Blocks lie at fixed offsets, and a shorter result would leave a gap
        // in the output.
        size_t written = *blockLength;
        if (EVP_PKEY_encrypt(context.get(), output.data() + block * *blockLength, &written, data.data() + offset,
                             length) <= 0 ||
            written != *blockLength) {
            reportFailure(error, "RSA encryption failed");
            return std::nullopt;
        }
    }
    return output;
}

std::optional<Bytes> CryptoFun::dencryptStringRSA(const Bytes& data, const Key& usingKey, Padding padding,
                                                  Error* error) const {
    auto blockLength = rsaBlockLength(usingKey);
    auto context =
        blockLength ? keyContext(usingKey, EVP_PKEY_decrypt_init, padding) : KeyContext(nullptr, EVP_PKEY_CTX_free);
    // Serves as the exact input length required and as the output capacity; a successful
    // decryption then overwrites it with the length of the plain data.
    size_t length = blockLength.value_or(0);
    Bytes output(length);
    if (!context || data.size() != length ||
        EVP_PKEY_decrypt(context.get(), output.data(), &length, data.data(), data.size()) <= 0) {
        // The buffer may already hold plain bytes when decryption fails.
        OPENSSL_cleanse(output.data(), output.size());
        reportFailure(error, "RSA decryption failed");
        return std::nullopt;
    }
    output.resize(length);
    return output;
}

// Decodes each sequence to its code point only to check it; the bytes are then passed on
// unchanged. Empty input gives empty text, not a missing value.
std::optional<std::string> CryptoFun::utf8Text(const Bytes& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t lead = bytes[i];
        size_t extra;
        uint32_t minimum, codePoint;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            extra = 1, minimum = 0x80, codePoint = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2, minimum = 0x800, codePoint = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3, minimum = 0x10000, codePoint = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // The remaining count includes the lead byte, so a sequence cut off at the end stops here
        // before any read past the buffer.
        if (bytes.size() - i <= extra) return std::nullopt;
        for (size_t k = 1; k <= extra; ++k) {
            uint8_t next = bytes[i + k];
            if ((next & 0xc0) != 0x80) return std::nullopt;
            codePoint = codePoint << 6 | (next & 0x3f);
        }
        // Refuses overlong forms, surrogates and values above the Unicode range: C0 80 decodes to
        // 0, below the two-byte minimum of 0x80, and ED A0 80 decodes to the surrogate 0xd800.
        if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
            return std::nullopt;
        }
        i += extra + 1;
    }
    return toString(bytes);
}

}  // namespace quenta
