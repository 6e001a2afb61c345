#pragma once

#include <optional>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

// Where the crypto finds its configuration: the service certificate and the default symmetric key.
// Each is a key of the standard user defaults, overridden by an environment variable (for tests and
// the demo). Nothing is built in. The symmetric key never appears in an error text.
class CryptoSettings {
public:
    // The certificate as one line of Base64 of its DER bytes.
    static constexpr const char* kCertificateKey = "crypto_certificate";
    // A file with the certificate in PEM or DER form; wins over the user default.
    // 15 printable ASCII characters; the key is those bytes followed by one zero byte.
    static constexpr const char* kSymmetricKeyKey = "crypto_symmetric_key";

    // The DER bytes of the service certificate, or no value with `error` saying what is missing.
    static std::optional<Bytes> certificate(Error* error = nullptr);
    // The 16-byte default symmetric key; empty when none (or a malformed one) is configured.
    static Bytes symmetricKey();
};

}  // namespace quenta
