#pragma once

#include <array>
#include <cstdint>

namespace quenta {

// The fixed 32-byte header of a packet, field by field in wire order. On the wire every integer is
// unsigned big-endian with no padding; in memory it is a plain record.
struct PackageHeader {
    uint32_t packageSize = 0;  // bytes after this field
    std::array<char, 4> hvTag{};
    uint16_t ptclVersion = 0;
    uint8_t ptclEncrypt = 0;
    uint8_t ptclZip = 0;
    uint8_t msgAction = 0;
    uint16_t seq = 0;
    uint8_t bodyFormat = 0;
    uint16_t bodyVersion = 0;
    uint64_t time = 0;  // milliseconds since 1970 at packing
    uint16_t statusCode = 0;
    uint32_t ptclModelType = 0;  // command code

    static constexpr uint32_t kSize = 32;
    // Where seq lies in the packed header (big-endian, two bytes).
    static constexpr uint32_t kSeqOffset = 13;
    // packageSize counts the header after its own four bytes.
    static constexpr uint32_t kSizeAfterLength = kSize - 4;
    static constexpr uint16_t kPtclVersion = 2;
    static constexpr uint8_t kBodyFormat = 1;
    static constexpr uint16_t kBodyVersion = 2;
    static constexpr uint8_t kZipNone = 0;
    static constexpr uint8_t kZipGzip = 3;
    // msgAction of a request of the client and of a push of the service.
    static constexpr uint8_t kActionRequest = 1;
    static constexpr uint8_t kActionPush = 1;
    // statusCode with which the service retires this client version.
    static constexpr uint16_t kStatusRetired = 10;
};

}  // namespace quenta
