/*
 * Static helpers that hold no state. The password, key and path functions pass straight through to
 * EncryptUtils and CoreUtils, so their rules and failures are decided there. The Base64 pair, the
 * TEA pair and the digit filter do their own work here, and the two TEA functions must mirror each
 * other step for step.
 */
#include "Core/Utils/HVTools.h"

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/EncryptUtils.h"

namespace quenta {

namespace {
constexpr uint32_t kTeaDelta = 0x9E3779B9;
// The product is taken modulo 2^32, which is the value sum holds after the last encryption cycle.
// It must change together with kTeaDelta or kTeaCycles.
constexpr uint32_t kTeaDecryptSum = 0xC6EF3720;  // delta times 32
constexpr int kTeaCycles = 32;
}  // namespace

std::optional<Bytes> HVTools::getPasswordMD5(std::string_view password) {
    return EncryptUtils::getPasswordMD5(password);
}

std::optional<std::string> HVTools::getPasswordRSA(const Bytes& password, Error* error) {
    return EncryptUtils::getPasswordRSA(password, error);
}

std::optional<std::string> HVTools::getPasswordAES(const Bytes& password, std::string_view withRandom) {
    return EncryptUtils::getPasswordAES(password, withRandom);
}

std::optional<CryptoFun::Key> HVTools::getPublicKey(Error* error) { return EncryptUtils::getPublicKey(error); }

std::optional<Bytes> HVTools::getSessionKeyForPassWord(const Bytes& password, std::string_view random) {
    return EncryptUtils::getSessionKeyForPassWord(password, random);
}

std::optional<std::string> HVTools::getStringByAES(const Bytes& password, std::string_view withRandom,
                                                   std::string_view withString) {
    return EncryptUtils::encryptStrToBase64StrByAES(password, withRandom, withString);
}

std::string HVTools::encodeBase64(std::string_view text) { return CryptoFun::base64EncodeData(toBytes(text)); }

std::optional<std::string> HVTools::decodeBase64(std::string_view text) {
    auto bytes = CryptoFun::base64DecodeString(text);
    return bytes ? CryptoFun::utf8Text(*bytes) : std::nullopt;
}

// Each cycle updates v0 first and then derives v1 from the new v0, so the two lines cannot be
// swapped. The additions rely on unsigned wrap-around.
void HVTools::tea_encrypt(std::array<uint32_t, 2>& v, const std::array<uint32_t, 4>& withK) {
    uint32_t v0 = v[0], v1 = v[1], sum = 0;
    for (int cycle = 0; cycle < kTeaCycles; ++cycle) {
        sum += kTeaDelta;
        v0 += ((v1 << 4) + withK[0]) ^ (v1 + sum) ^ ((v1 >> 5) + withK[1]);
        v1 += ((v0 << 4) + withK[2]) ^ (v0 + sum) ^ ((v0 >> 5) + withK[3]);
    }
    v = {v0, v1};
}

// Undoes the cycles from last to first: v1 is restored before v0, and sum drops only after both
// have used it. It begins at the final sum of encryption and ends at 0.
void HVTools::tea_decrypt(std::array<uint32_t, 2>& v, const std::array<uint32_t, 4>& withK) {
    uint32_t v0 = v[0], v1 = v[1], sum = kTeaDecryptSum;
    for (int cycle = 0; cycle < kTeaCycles; ++cycle) {
        v1 -= ((v0 << 4) + withK[2]) ^ (v0 + sum) ^ ((v0 >> 5) + withK[3]);
        v0 -= ((v1 << 4) + withK[0]) ^ (v1 + sum) ^ ((v1 >> 5) + withK[1]);
        sum -= kTeaDelta;
    }
    v = {v0, v1};
}

// Tests single bytes, so the bytes of multi-byte UTF-8 characters, full-width digits among them,
// are dropped. "a1-b23" gives "123", and a text without digits gives an empty string.
std::string HVTools::getBellNumber(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

std::string HVTools::getDocumentFullName(const std::string& name) {
    return CoreUtils::getDocumentFullName(name).string();
}

std::string HVTools::getDocumentFullName(const std::string& name, const std::string& withDir) {
    return CoreUtils::getDocumentFullName(name, withDir).string();
}

}  // namespace quenta
