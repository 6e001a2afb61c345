/*
 * Looks up the service certificate and the default symmetric key, asking Configuration first and
 * the user defaults second. Either certificate source ends in bytes taken as DER, which are not
 * parsed here. Certificate trouble is described in the caller's Error, while a missing or
 * malformed symmetric key just gives empty bytes.
 */
#include "Core/Utils/CryptoSettings.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "Core/Utils/CryptoFun.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/UserDefaults.h"

namespace quenta {

namespace {

// With the zero byte appended in symmetricKey, this makes the 16 bytes AES-128 needs.
constexpr size_t kSymmetricKeyTextLength = 15;
constexpr std::string_view kPemBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kPemEnd = "-----END CERTIFICATE-----";

std::optional<Bytes> fail(Error* error, std::string description) {
    if (error) *error = Error{CryptoFun::kErrorDomain, -1, std::move(description)};
    return std::nullopt;
}

// PEM is Base64 between its armour lines; anything else is taken as DER.
std::optional<Bytes> certificateFromFile(const std::string& path, Error* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "The certificate file " + path + " cannot be read.");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail(error, "The certificate file " + path + " cannot be read.");

    auto begin = content.find(kPemBegin);
    if (begin == std::string::npos) return toBytes(content);
    begin += kPemBegin.size();
    // Searching from behind the begin line pairs it with the next end line, so only the first
    // certificate of a file is used.
    auto end = content.find(kPemEnd, begin);
    if (end == std::string::npos) return fail(error, "The certificate file " + path + " has no PEM end line.");
    // The line breaks inside the PEM body need no stripping, because the decoder skips white
    // space.
    auto der = CryptoFun::base64DecodeString(std::string_view(content).substr(begin, end - begin));
    if (!der) return fail(error, "The certificate file " + path + " holds malformed PEM.");
    return der;
}

// Bytes from 0x80 up fail whether char is signed or unsigned.
bool isPrintableAscii(char c) { return c >= 0x20 && c < 0x7f; }

}  // namespace

std::optional<Bytes> CryptoSettings::certificate(Error* error) {
    // A configured path is final: if its file fails, the user default is not tried.
    if (auto path = Configuration::value(Configuration::kCertificateFile)) return certificateFromFile(*path, error);

    auto text = UserDefaults::standard().getString(kCertificateKey);
    if (text.empty()) {
        return fail(error, std::string("No service certificate is configured (set ") + kCertificateKey + " or " +
                               Configuration::kCertificateFile + ").");
    }
    auto der = CryptoFun::base64DecodeString(text);
    if (!der) return fail(error, std::string("The setting ") + kCertificateKey + " is not Base64 text.");
    return der;
}

Bytes CryptoSettings::symmetricKey() {
    auto text = Configuration::value(Configuration::kSymmetricKey).value_or(UserDefaults::standard().getString(kSymmetricKeyKey));
    // A malformed configured value gives an empty key and does not fall back to the user default.
    if (text.size() != kSymmetricKeyTextLength || !std::all_of(text.begin(), text.end(), isPrintableAscii)) return {};
    Bytes key = toBytes(text);
    key.push_back(0);
    return key;
}

}  // namespace quenta
