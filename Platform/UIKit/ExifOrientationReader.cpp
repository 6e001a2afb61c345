/*
 * Finds the orientation of a JPEG by walking its segments from the start of the file. Each Exif
 * segment's TIFF block goes to a TiffReader, which searches the first directory for the
 * orientation tag. Reads in the reader return nothing when they would pass the block's end, and
 * that failure carries through to the result. The walk goes on after an Exif segment that yields
 * no value, and ends upright if none does.
 */
#include "Platform/UIKit/ExifOrientationReader.h"

#include <cstring>
#include <optional>
#include <span>

namespace quenta::ExifOrientationReader {

namespace {

constexpr int kUpright = 1;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kApp1 = 0xE1;

// Reads the numbers of a TIFF block in its byte order; nothing past its end.
class TiffReader {
public:
    explicit TiffReader(std::span<const uint8_t> tiff)
        : tiff_(tiff), bigEndian_(tiff.size() >= 2 && tiff[0] == 'M' && tiff[1] == 'M') {}

    std::optional<int> orientation() const {
        const bool knownOrder = tiff_.size() >= 2 && tiff_[0] == tiff_[1] && (tiff_[0] == 'I' || tiff_[0] == 'M');
        // A failed read also compares unequal to 42, so a block that is too short stops here.
        if (!knownOrder || read16(2) != 42) return std::nullopt;
        const auto directory = read32(4);
        const auto count = read16(directory);
        if (!directory || !count) return std::nullopt;
        for (uint32_t i = 0; i < *count; ++i) {
            // A directory is a 2-byte count followed by 12-byte entries, so entry 1 starts 14
            // bytes in. The sum is 64-bit because a 32-bit one could wrap back into the block.
            const uint64_t entry = uint64_t{*directory} + 2 + uint64_t{i} * 12;
            const auto tag = read16(entry);
            // The count comes from the data and may promise more entries than there are; the first
            // one outside ends the search.
            if (!tag) return std::nullopt;
            if (*tag != kOrientationTag) continue;
            if (read16(entry + 2) != kShortType) return std::nullopt;
            // The value field starts 8 bytes into the entry, and a short fills its first two bytes
            // in either byte order.
            const auto value = read16(entry + 8);
            if (!value || *value < 1 || *value > 8) return std::nullopt;
            return *value;
        }
        return std::nullopt;
    }

private:
    std::optional<uint16_t> read16(std::optional<uint64_t> offset) const {
        if (!offset || *offset + 2 > tiff_.size()) return std::nullopt;
        const uint8_t* p = tiff_.data() + *offset;
        return static_cast<uint16_t>(bigEndian_ ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
    }
    std::optional<uint32_t> read32(uint64_t offset) const {
        // The high half comes first only in big-endian data: little-endian 08 00 00 00 has high 0
        // and low 8, giving 8.
        const auto high = read16(bigEndian_ ? offset : offset + 2);
        const auto low = read16(bigEndian_ ? offset + 2 : offset);
        if (!high || !low) return std::nullopt;
        return (uint32_t{*high} << 16) | *low;
    }

    std::span<const uint8_t> tiff_;
    bool bigEndian_;
};

bool isExifSegment(std::span<const uint8_t> segment) {
    static constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    return segment.size() >= sizeof kExifHeader && std::memcmp(segment.data(), kExifHeader, sizeof kExifHeader) == 0;
}

}  // namespace

int orientationOfJPEG(const Bytes& data) {
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return kUpright;
    size_t position = 2;
    while (position + 1 < data.size()) {
        if (data[position] != 0xFF) return kUpright;  // not at a marker: malformed
        while (position < data.size() && data[position] == 0xFF) ++position;  // fill bytes
        if (position >= data.size()) return kUpright;
        const uint8_t marker = data[position++];
        // Compressed image data follows the start of scan, so the segment walk cannot go on past
        // it.
        if (marker == kStartOfScan || marker == kEndOfImage) return kUpright;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        if (position + 2 > data.size()) return kUpright;
        const size_t length = (size_t{data[position]} << 8) | data[position + 1];
        // The length counts its own two bytes: 34 means 32 bytes of content, and anything below 2
        // would underflow the subtraction below.
        if (length < 2 || position + length > data.size()) return kUpright;
        const std::span<const uint8_t> segment(data.data() + position + 2, length - 2);
        if (marker == kApp1 && isExifSegment(segment)) {
            // TIFF offsets count from the byte after the 6-byte Exif header, so it is cut off
            // first.
            if (const auto orientation = TiffReader(segment.subspan(6)).orientation()) return *orientation;
        }
        position += length;
    }
    return kUpright;
}

}  // namespace quenta::ExifOrientationReader
