#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string_view>

namespace quenta {

// The two AMR storage formats of voice files: a magic line, then frames of one header byte
// (mode in bits 6 to 3, quality in bit 2) and the speech bits of 20 ms.
enum class AmrFormat { narrowBand, wideBand };

// Reads the frames of an AMR storage file after its magic, one at a time into a fixed buffer of
// the largest frame's size (kept zero beyond what was read). The first frame's header decides
// the size of every frame; after it, bytes up to the next byte equal to that header are skipped
// as garbage. A mode outside the format's table (comfort noise, lost or empty frames) is a
// frame of its header byte alone, so no read goes past the buffer.
class AmrFrameReader {
public:
    static constexpr size_t kMaxFrameBytes = 61;
    static constexpr std::string_view kNarrowBandMagic = "#!AMR\n";
    static constexpr std::string_view kWideBandMagic = "#!AMR-WB\n";
    using Frame = std::array<uint8_t, kMaxFrameBytes>;

    AmrFrameReader(std::istream& in, AmrFormat format) : in_(in), format_(format) {}

    static std::string_view magic(AmrFormat format);
    // Whole-frame size in bytes, header included, for a header byte.
    static size_t frameSize(AmrFormat format, uint8_t header);

    // Reads the first frame. It is to be decoded even when the file ends before or inside it (the
    // unread bytes are zeros); false when the file ended before its header.
    bool readFirstFrame();
    // Reads the next whole frame; false at the end of the file (a frame cut short is not used).
    bool readNextFrame();
    const Frame& frame() const { return frame_; }

private:
    std::istream& in_;
    const AmrFormat format_;
    Frame frame_{};
    uint8_t header_ = 0;
    size_t size_ = 1;
};

}  // namespace quenta
