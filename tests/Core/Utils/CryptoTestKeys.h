#pragma once

#include <memory>
#include <optional>
#include <string>

#include <openssl/evp.h>

#include "Core/Utils/CryptoFun.h"
#include "Platform/Foundation/Bytes.h"

namespace quenta::test {

// A key pair made at run time and a self-signed certificate of its public key, in DER form.
struct TestCertificate {
    std::shared_ptr<EVP_PKEY> keyPair;
    Bytes der;

    // One 1024-bit RSA pair (the service's key size) per test program.
    static const TestCertificate& rsa();
    // A certificate whose key is not RSA.
    static const TestCertificate& ec();

    std::string pem() const;
    CryptoFun::Key privateKey() const { return CryptoFun::Key(keyPair); }
    // Decrypts PKCS#1 blocks of the key size with the crypto library directly, and joins them.
    std::optional<Bytes> decrypt(const Bytes& blocks) const;
};

// Sets (or, with no value, unsets) an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

Bytes fromHex(const std::string& hex);
std::string toHex(const Bytes& bytes);

}  // namespace quenta::test
