#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

struct evp_pkey_st;

namespace quenta {

// The crypto primitives: MD5, AES-128 ECB with PKCS#7 padding, Base64, and RSA PKCS#1 v1.5 under
// a public key taken from an X.509 certificate. Made per use; every operation runs on any thread.
// A failure of the crypto library gives no value, never a partial result.
class CryptoFun {
public:
    static constexpr size_t kDigestLength = 16;
    static constexpr size_t kAESKeyLength = 16;
    // Domain of the errors the RSA operations report.
    static constexpr const char* kErrorDomain = "errorDomain";

    enum class Operation { encrypt = 0, decrypt = 1 };
    // PKCS#1 v1.5, the only padding the system uses.
    enum class Padding { PKCS1 = 1 };

    // An RSA key held by the crypto library (shared, immutable).
    class Key {
    public:
        explicit Key(std::shared_ptr<evp_pkey_st> key) : key_(std::move(key)) {}
        evp_pkey_st* get() const { return key_.get(); }

    private:
        std::shared_ptr<evp_pkey_st> key_;
    };

    // Starts with the configured default symmetric key (empty when none is configured).
    CryptoFun();

    const Bytes& symmetricKey() const { return symmetricKey_; }
    void setSymmetricKey(Bytes key) { symmetricKey_ = std::move(key); }

    // The 16-byte MD5 digest of the bytes.
    std::optional<Bytes> encryptStringMD5(const Bytes& bytes) const;

    // AES-128 ECB with PKCS#7 padding under the first 16 bytes of the key; no value for a key
    // shorter than 16 bytes, and on decryption for a wrong length or bad padding.
    std::optional<Bytes> encryptDataAES(const Bytes& data, const Bytes& key) const;
    std::optional<Bytes> decryptDataAES(const Bytes& data, const Bytes& key) const;
    std::optional<Bytes> doCipherAES(const Bytes& data, const Bytes& key, Operation context) const;

    std::optional<Bytes> encryptStringAES(std::string_view text, const Bytes& key) const;
    // The decrypted bytes as text; no value when they are not valid UTF-8.
    std::optional<std::string> decryptStringAES(const Bytes& data, const Bytes& key) const;
    std::optional<std::string> encryptStrToBase64StrAES(std::string_view text, const Bytes& key) const;
    std::optional<std::string> decryptBase64StrToStrAES(std::string_view base64, const Bytes& key) const;
    // The encrypted bytes read as text: no value unless they happen to be valid UTF-8.
    std::optional<std::string> encryptStrToStrAES(std::string_view text, const Bytes& key) const;
    std::optional<std::string> decryptStrToStrAES(std::string_view text, const Bytes& key) const;

    // Standard Base64 with "=" padding and no line breaks.
    static std::string base64EncodeData(const Bytes& data);
    // Skips white space and every "="; no value for any other character outside the alphabet
    // (non-ASCII included) or for a lone last character.
    static std::optional<Bytes> base64DecodeString(std::string_view text);

    // The public key of a DER certificate; the certificate is not checked against any trust
    // anchor. No value (and `error` set) when the data is not a certificate with an RSA key.
    std::optional<Key> getPublicKey(const Bytes& certificate, Error* error = nullptr) const;

    // RSA in blocks of at most (key size - 11) bytes, each block giving key-size bytes; empty input
    // gives empty data. The first failing block ends the operation with no value and `error` set.
    std::optional<Bytes> encryptDataRSA(const Bytes& data, const Key& usingKey, Padding padding,
                                        Error* error = nullptr) const;
    std::optional<Bytes> encryptStringRSA(std::string_view text, const Key& usingKey, Padding padding,
                                          Error* error = nullptr) const;
    // PKCS#1 in blocks of at most 100 bytes.
    std::optional<Bytes> encryptRSAWithString(std::string_view text, const Key& usingKey, Error* error = nullptr) const;
    // Decrypts one block; needs a key that holds its private part.
    std::optional<Bytes> dencryptStringRSA(const Bytes& data, const Key& usingKey, Padding padding,
                                           Error* error = nullptr) const;

    // The bytes as text when they are valid UTF-8.
    static std::optional<std::string> utf8Text(const Bytes& bytes);

private:
    std::optional<Bytes> encryptRSAInBlocks(const Bytes& data, const Key& key, Padding padding, size_t maxChunk,
                                            Error* error) const;

    Bytes symmetricKey_;
};

}  // namespace quenta
