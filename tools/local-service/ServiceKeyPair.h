#pragma once

#include <memory>
#include <optional>

#include "Platform/Foundation/Bytes.h"

struct evp_pkey_st;

namespace quenta::service {

// The service's RSA key pair (1024 bits, made when the object is made) and a self-signed
// certificate of its public key, which the client is configured with to encrypt passwords for the
// service (registration and password reset).
class ServiceKeyPair {
public:
    ServiceKeyPair();

    // The certificate's DER bytes.
    const Bytes& certificate() const { return certificate_; }
    // PKCS#1 v1.5 blocks of the key size decrypted and joined; none for anything else.
    std::optional<Bytes> decrypt(const Bytes& blocks) const;

private:
    std::shared_ptr<evp_pkey_st> key_;
    Bytes certificate_;
};

}  // namespace quenta::service
