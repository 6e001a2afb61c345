/*
 * Makes a new RSA key with OpenSSL for each object and wraps its public half in a certificate
 * signed by the same key. A failure in either step throws from the constructor, so an existing
 * object has both. Decryption then uses the private half, block by block.
 */
#include "tools/local-service/ServiceKeyPair.h"

#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace quenta::service {

namespace {
constexpr unsigned kKeyBits = 1024;
constexpr long kValiditySeconds = 10L * 365 * 86400;

Bytes selfSignedCertificate(EVP_PKEY* key) {
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509* x = certificate.get();
    // Each step runs only if the ones before it succeeded, so one check at the end covers them
    // all.
    bool made = x && X509_set_version(x, X509_VERSION_3) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(x), 1) == 1 &&
                X509_gmtime_adj(X509_getm_notBefore(x), 0) && X509_gmtime_adj(X509_getm_notAfter(x), kValiditySeconds) &&
                X509_set_pubkey(x, key) == 1;
    X509_NAME* name = made ? X509_get_subject_name(x) : nullptr;
    made = made && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                              reinterpret_cast<const unsigned char*>("quenta local service"), -1, -1, 0) == 1 &&
           X509_set_issuer_name(x, name) == 1 && X509_sign(x, key, EVP_sha256()) > 0;
    // The first call only measures. The second writes and moves its pointer forward, which is why
    // it gets a separate cursor.
    const int length = made ? i2d_X509(x, nullptr) : 0;
    if (length <= 0) throw std::runtime_error("local service: cannot make its certificate");
    Bytes der(static_cast<size_t>(length));
    unsigned char* cursor = der.data();
    i2d_X509(x, &cursor);
    return der;
}
}  // namespace

ServiceKeyPair::ServiceKeyPair() : key_(EVP_RSA_gen(kKeyBits), EVP_PKEY_free) {
    if (!key_) throw std::runtime_error("local service: cannot make its key pair");
    certificate_ = selfSignedCertificate(key_.get());
}

std::optional<Bytes> ServiceKeyPair::decrypt(const Bytes& blocks) const {
    const size_t blockLength = static_cast<size_t>(EVP_PKEY_get_size(key_.get()));
    // A 1024-bit key has 128-byte blocks: 256 bytes are two blocks, 200 bytes are refused.
    if (blocks.empty() || blocks.size() % blockLength != 0) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_pkey(nullptr, key_.get(), nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0) {
        return std::nullopt;
    }
    Bytes plain;
    for (size_t offset = 0; offset < blocks.size(); offset += blockLength) {
        Bytes block(blockLength);
        // Goes in as the room in `block` and comes back as the length of the plain text, which is
        // shorter because the padding is removed.
        size_t length = block.size();
        if (EVP_PKEY_decrypt(context.get(), block.data(), &length, blocks.data() + offset, blockLength) <= 0) {
            return std::nullopt;
        }
        plain.insert(plain.end(), block.begin(), block.begin() + static_cast<long>(length));
    }
    return plain;
}

}  // namespace quenta::service
