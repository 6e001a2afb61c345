/*
 * Derives the sign-in keys and runs the MD5, AES and RSA primitives of CryptoFun with them. A
 * password becomes a digest; the digest and a random text give a session key for the AES methods,
 * while the RSA methods take their key from the configured certificate. No state is kept between
 * calls, and a step that gives no value ends the chain with no value.
 */
#include "Core/Utils/EncryptUtils.h"

#include <openssl/crypto.h>

#include "Core/Utils/CryptoSettings.h"

namespace quenta {

namespace {

constexpr int kPasswordDigestRounds = 3;

std::optional<std::string> base64(const std::optional<Bytes>& data) {
    return data ? std::optional(CryptoFun::base64EncodeData(*data)) : std::nullopt;
}

// Overwrites an intermediate secret before its memory is released.
void wipe(Bytes& secret) { OPENSSL_cleanse(secret.data(), secret.size()); }

// Runs one AES operation under the session key of a digest and a random text.
template <class Operation>
std::optional<std::string> underSessionKey(const Bytes& password, std::string_view random, Operation operation) {
    // The key is derived again on each call from both inputs, so a text decrypts only with the
    // digest and random text it was encrypted with.
    auto sessionKey = EncryptUtils::getSessionKeyForPassWord(password, random);
    if (!sessionKey) return std::nullopt;
    std::optional<std::string> result = operation(CryptoFun(), *sessionKey);
    // The result is computed first and owns its text, so the key can be overwritten whether or not
    // the operation succeeded.
    wipe(*sessionKey);
    return result;
}

}  // namespace

std::optional<Bytes> EncryptUtils::getPasswordMD5(std::string_view password) {
    CryptoFun crypto;
    Bytes digest = toBytes(password);
    for (int round = 0; round < kPasswordDigestRounds; ++round) {
        auto next = crypto.encryptStringMD5(digest);
        // Comes after the next digest is computed and before the check, so the copy of the
        // password or the previous digest is also cleared when a round fails.
        wipe(digest);
        if (!next) return std::nullopt;
        digest = std::move(*next);
    }
    return digest;
}

std::optional<Bytes> EncryptUtils::getSessionKeyForPassWord(const Bytes& password, std::string_view random) {
    // Guards the copy below, which reads exactly kDigestLength bytes. A longer digest is accepted,
    // but its further bytes do not affect the key.
    if (password.size() < CryptoFun::kDigestLength) return std::nullopt;
    CryptoFun crypto;
    auto randomDigest = crypto.encryptStringMD5(toBytes(random));
    if (!randomDigest) return std::nullopt;
    Bytes material = std::move(*randomDigest);
    // The order is part of the derivation: 16 bytes from the random text, then 16 from the
    // password digest, so the last MD5 reads 32 bytes. Swapping them gives another key.
    material.insert(material.end(), password.begin(), password.begin() + CryptoFun::kDigestLength);
    auto key = crypto.encryptStringMD5(material);
    wipe(material);
    return key;
}

std::optional<std::string> EncryptUtils::getEncryptAuthToken(std::string_view text) {
    return base64(CryptoFun().encryptStringMD5(toBytes(text)));
}

std::optional<std::string> EncryptUtils::getPasswordAES(const Bytes& password, std::string_view withRandom) {
    return underSessionKey(password, withRandom, [&](const CryptoFun& crypto, const Bytes& key) {
        // The digest serves twice: as the data to encrypt and, through the session key, as part of
        // what encrypts it.
        return base64(crypto.encryptDataAES(password, key));
    });
}

// The session key stays the caller's: it is neither derived nor overwritten here.
std::optional<std::string> EncryptUtils::getPasswordAESForModify(const Bytes& password, const Bytes& sessionKey) {
    return base64(CryptoFun().encryptDataAES(password, sessionKey));
}

std::optional<std::string> EncryptUtils::encryptStrToBase64StrByAES(const Bytes& password, std::string_view withRandom,
                                                                    std::string_view withString) {
    return underSessionKey(password, withRandom, [&](const CryptoFun& crypto, const Bytes& key) {
        return crypto.encryptStrToBase64StrAES(withString, key);
    });
}

std::optional<std::string> EncryptUtils::decryptBase64StrToStrByAES(const Bytes& password, std::string_view withRandom,
                                                                    std::string_view withString) {
    return underSessionKey(password, withRandom, [&](const CryptoFun& crypto, const Bytes& key) {
        return crypto.decryptBase64StrToStrAES(withString, key);
    });
}

std::optional<std::string> EncryptUtils::encryptStrToStrByAES(const Bytes& password, std::string_view withRandom,
                                                              std::string_view withString) {
    return underSessionKey(password, withRandom, [&](const CryptoFun& crypto, const Bytes& key) {
        return crypto.encryptStrToStrAES(withString, key);
    });
}

std::optional<std::string> EncryptUtils::decryptStrToStrByAES(const Bytes& password, std::string_view withRandom,
                                                              std::string_view withString) {
    return underSessionKey(password, withRandom, [&](const CryptoFun& crypto, const Bytes& key) {
        return crypto.decryptStrToStrAES(withString, key);
    });
}

std::optional<CryptoFun::Key> EncryptUtils::getPublicKey(Error* error) {
    auto certificate = CryptoSettings::certificate(error);
    // Both steps report through the same error; without a certificate no key extraction is tried.
    return certificate ? CryptoFun().getPublicKey(*certificate, error) : std::nullopt;
}

std::optional<std::string> EncryptUtils::getPasswordRSA(const Bytes& password, Error* error) {
    auto key = getPublicKey(error);
    return key ? base64(CryptoFun().encryptDataRSA(password, *key, CryptoFun::Padding::PKCS1, error)) : std::nullopt;
}

std::optional<std::string> EncryptUtils::getStringRSA(std::string_view text, Error* error) {
    auto key = getPublicKey(error);
    return key ? base64(CryptoFun().encryptRSAWithString(text, *key, error)) : std::nullopt;
}

}  // namespace quenta
