// Any bytes as the service certificate file (PEM or DER): reading it and its public key, and
// encrypting the sign-in secrets under that key, must not crash, leak or read out of bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Core/Utils/EncryptUtils.h"
#include "Platform/Foundation/Configuration.h"

namespace {
std::filesystem::path certificateFile;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path shared = "/dev/shm";
    const auto root = std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
    certificateFile = root / ("quenta-fuzz-certificate-" + std::to_string(::getpid()));
    quenta::Configuration::set(quenta::Configuration::kCertificateFile, certificateFile.string());
    std::atexit([] { std::filesystem::remove(certificateFile); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(certificateFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const quenta::Bytes digest(16, 0x5a);
    (void)quenta::EncryptUtils::getPasswordRSA(digest);
    // Longer than one block of the text encryption.
    (void)quenta::EncryptUtils::getStringRSA(std::string(150, 'q'));
    return 0;
}
