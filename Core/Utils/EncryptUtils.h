#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Core/Utils/CryptoFun.h"

namespace quenta {

// The sign-in secrets derived from the primitives: the password digest, the session key, the
// authentication token and the AES and RSA forms of passwords. A digest or key is 16 raw bytes; a
// shorter one, or a failure of the crypto library, gives no value.
class EncryptUtils {
public:
    // MD5 applied three times to the UTF-8 password.
    static std::optional<Bytes> getPasswordMD5(std::string_view password);
    // MD5 of (MD5 of the random text) followed by the 16 bytes of the digest.
    static std::optional<Bytes> getSessionKeyForPassWord(const Bytes& password, std::string_view random);
    // Base64 of the MD5 of the text (24 characters).
    static std::optional<std::string> getEncryptAuthToken(std::string_view text);
    // Base64 of AES(digest) under the session key of the digest and the random text.
    static std::optional<std::string> getPasswordAES(const Bytes& password, std::string_view withRandom);
    // Base64 of AES(data) under the given session key.
    static std::optional<std::string> getPasswordAESForModify(const Bytes& password, const Bytes& sessionKey);

    // AES of texts under the session key of a digest and a random text.
    static std::optional<std::string> encryptStrToBase64StrByAES(const Bytes& password, std::string_view withRandom,
                                                                 std::string_view withString);
    static std::optional<std::string> decryptBase64StrToStrByAES(const Bytes& password, std::string_view withRandom,
                                                                 std::string_view withString);
    static std::optional<std::string> encryptStrToStrByAES(const Bytes& password, std::string_view withRandom,
                                                           std::string_view withString);
    static std::optional<std::string> decryptStrToStrByAES(const Bytes& password, std::string_view withRandom,
                                                           std::string_view withString);

    // The public key of the configured service certificate; no value and `error` set when the
    // certificate is missing or unusable.
    static std::optional<CryptoFun::Key> getPublicKey(Error* error = nullptr);
    // Base64 of the data RSA-encrypted (PKCS#1) under the service certificate's key.
    static std::optional<std::string> getPasswordRSA(const Bytes& password, Error* error = nullptr);
    // Base64 of the text RSA-encrypted in blocks of at most 100 bytes under the same key.
    static std::optional<std::string> getStringRSA(std::string_view text, Error* error = nullptr);
};

}  // namespace quenta
