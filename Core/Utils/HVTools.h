#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Core/Utils/CryptoFun.h"

namespace quenta {

// Older helpers: the sign-in derivations under their former names, TEA, a digit filter, Base64 of
// text and paths in the documents folder.
class HVTools {
public:
    static std::optional<Bytes> getPasswordMD5(std::string_view password);
    static std::optional<std::string> getPasswordRSA(const Bytes& password, Error* error = nullptr);
    static std::optional<std::string> getPasswordAES(const Bytes& password, std::string_view withRandom);
    static std::optional<CryptoFun::Key> getPublicKey(Error* error = nullptr);
    static std::optional<Bytes> getSessionKeyForPassWord(const Bytes& password, std::string_view random);
    static std::optional<std::string> getStringByAES(const Bytes& password, std::string_view withRandom,
                                                     std::string_view withString);

    // Standard Base64 of the text's bytes.
    static std::string encodeBase64(std::string_view text);
    // The decoded bytes as text; no value when the input is not Base64 or the bytes not UTF-8.
    static std::optional<std::string> decodeBase64(std::string_view text);

    // TEA on one 64-bit block in place: 32 cycles under a 128-bit key.
    static void tea_encrypt(std::array<uint32_t, 2>& v, const std::array<uint32_t, 4>& withK);
    static void tea_decrypt(std::array<uint32_t, 2>& v, const std::array<uint32_t, 4>& withK);

    // Only the digits of the text, in order.
    static std::string getBellNumber(std::string_view text);

    // The paths of CoreUtils::getDocumentFullName as text: never outside the documents folder,
    // empty for a name or folder that would leave it.
    static std::string getDocumentFullName(const std::string& name);
    static std::string getDocumentFullName(const std::string& name, const std::string& withDir);
};

}  // namespace quenta
