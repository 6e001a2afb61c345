// Any text given to the Base64 decoders: decoding must not crash, and whatever decodes encodes to a
// text that decodes to the same bytes. Any bytes encode to a text that decodes back to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Core/Utils/CryptoFun.h"
#include "Platform/Foundation/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quenta::Bytes bytes(data, data + size);

    if (const auto decoded = quenta::Base64::decode(text)) {
        if (quenta::Base64::decode(quenta::Base64::encode(*decoded)) != decoded) std::abort();
    }
    if (quenta::Base64::decode(quenta::Base64::encode(bytes)) != bytes) std::abort();

    if (const auto decoded = quenta::CryptoFun::base64DecodeString(text)) {
        if (quenta::CryptoFun::base64DecodeString(quenta::CryptoFun::base64EncodeData(*decoded)) != decoded) std::abort();
    }
    if (quenta::CryptoFun::base64DecodeString(quenta::CryptoFun::base64EncodeData(bytes)) != bytes) std::abort();
    return 0;
}
