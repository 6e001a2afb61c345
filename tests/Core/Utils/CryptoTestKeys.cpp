/*
 * Makes throwaway certificates, environment overrides and hex conversions for the crypto tests. A
 * fresh key pair goes through selfSigned, which wraps its public half in a certificate and keeps
 * the DER bytes beside the key; rsa() and ec() each hold one such result for the rest of the
 * process. pem() and decrypt() work from that stored pair, so a test can encrypt with the
 * certificate and check the outcome with the private key.
 */
#include "tests/Core/Utils/CryptoTestKeys.h"

#include <cstdlib>
#include <stdexcept>

#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace quenta::test {

namespace {

void check(bool ok, const char* step) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + step);
}

TestCertificate selfSigned(EVP_PKEY* made) {
    check(made != nullptr, "key generation");
    // The shared pointer takes over the raw key before any later check can throw, so a failure
    // below still frees it.
    TestCertificate result{std::shared_ptr<EVP_PKEY>(made, EVP_PKEY_free), {}};
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509* x = certificate.get();
    // The chain stops at a failed allocation before x is used. Validity runs from now for 86400
    // seconds, which is one day.
    check(x && X509_set_version(x, X509_VERSION_3) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(x), 1) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(x), 0) && X509_gmtime_adj(X509_getm_notAfter(x), 86400) &&
              X509_set_pubkey(x, made) == 1,
          "certificate fields");
    X509_NAME* name = X509_get_subject_name(x);
    // Issuer equal to subject, plus a signature by its own key, is what makes it self-signed.
    // Signing comes last because the signature covers the fields set before it.
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("quenta test"),
                                     -1, -1, 0) == 1 &&
              X509_set_issuer_name(x, name) == 1 && X509_sign(x, made, EVP_sha256()) > 0,
          "certificate signature");
    int length = i2d_X509(x, nullptr);
    check(length > 0, "DER length");
    result.der.resize(static_cast<size_t>(length));
    // i2d_X509 moves the pointer it is given past the bytes it writes, so it gets a separate
    // cursor.
    unsigned char* cursor = result.der.data();
    check(i2d_X509(x, &cursor) == length, "DER encoding");
    return result;
}

}  // namespace

const TestCertificate& TestCertificate::rsa() {
    // Built on the first call; if selfSigned throws, the static stays uninitialised and the next
    // call tries again.
    static const TestCertificate certificate = selfSigned(EVP_RSA_gen(1024));
    return certificate;
}

const TestCertificate& TestCertificate::ec() {
    static const TestCertificate certificate = selfSigned(EVP_EC_gen("P-256"));
    return certificate;
}

std::string TestCertificate::pem() const {
    const unsigned char* cursor = der.data();
    std::unique_ptr<X509, decltype(&X509_free)> certificate(d2i_X509(nullptr, &cursor, long(der.size())), X509_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    check(certificate && out && PEM_write_bio_X509(out.get(), certificate.get()) == 1, "PEM");
    char* text = nullptr;
    // The text belongs to the BIO and has no terminating NUL, so it is copied by length while the
    // BIO is alive.
    long length = BIO_get_mem_data(out.get(), &text);
    return std::string(text, static_cast<size_t>(length));
}

std::optional<Bytes> TestCertificate::decrypt(const Bytes& blocks) const {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_pkey(nullptr, keyPair.get(), nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0) {
        return std::nullopt;
    }
    size_t blockLength = static_cast<size_t>(EVP_PKEY_get_size(keyPair.get()));
    // A 1024-bit key has 128-byte blocks: 256 bytes take two rounds, 200 are refused, and empty
    // input gives empty bytes, not nullopt.
    if (blocks.size() % blockLength != 0) return std::nullopt;
    Bytes plain;
    for (size_t offset = 0; offset < blocks.size(); offset += blockLength) {
        Bytes block(blockLength);
        // Goes in as the room in block and comes back as the size of the plain text.
        size_t length = block.size();
        if (EVP_PKEY_decrypt(context.get(), block.data(), &length, blocks.data() + offset, blockLength) <= 0) {
            return std::nullopt;
        }
        plain.insert(plain.end(), block.begin(), block.begin() + static_cast<long>(length));
    }
    return plain;
}

ScopedEnvironment::ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Copied at once, because a later setenv may invalidate the pointer from getenv. A variable
    // that was set but empty is restored as empty, not unset.
    if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
    if (value) {
        ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    if (previous_) {
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    // A last odd digit is dropped ("abc" gives one byte, 0xab); stoul throws on a pair that does
    // not start with a number.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string toHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex;
}

}  // namespace quenta::test
