/*
 * Walks an AMR stream frame by frame from just after the magic. The first read fixes the header
 * byte and frame size, and later reads search for that same byte, so readFirstFrame must come
 * first.
 */
#include "iPhone/UI/Shared/AmrFrameReader.h"

namespace quenta {

namespace {

// Whole-frame bytes by mode: 1 + the speech bits of 20 ms (bit rate / 50) in whole bytes.
constexpr std::array<size_t, 8> kNarrowBandSizes{13, 14, 16, 18, 20, 21, 27, 32};
// The last mode, 23.85 kbit/s, has 477 bits, so 60 bytes plus the header make 61, exactly
// kMaxFrameBytes.
constexpr std::array<size_t, 9> kWideBandSizes{18, 24, 33, 37, 41, 47, 51, 59, 61};

}  // namespace

std::string_view AmrFrameReader::magic(AmrFormat format) {
    return format == AmrFormat::narrowBand ? kNarrowBandMagic : kWideBandMagic;
}

size_t AmrFrameReader::frameSize(AmrFormat format, uint8_t header) {
    // Header 0x3C gives mode 7, a narrow-band frame of 32 bytes.
    const size_t mode = (header >> 3) & 0x0F;
    if (format == AmrFormat::narrowBand) return mode < kNarrowBandSizes.size() ? kNarrowBandSizes[mode] : 1;
    return mode < kWideBandSizes.size() ? kWideBandSizes[mode] : 1;
}

bool AmrFrameReader::readFirstFrame() {
    frame_.fill(0);
    const auto first = in_.get();
    if (first == std::istream::traits_type::eof()) return false;
    header_ = static_cast<uint8_t>(first);
    size_ = frameSize(format_, header_);
    frame_[0] = header_;
    in_.read(reinterpret_cast<char*>(frame_.data() + 1), static_cast<std::streamsize>(size_ - 1));
    return true;
}

bool AmrFrameReader::readNextFrame() {
    for (auto byte = in_.get(); byte != std::istream::traits_type::eof(); byte = in_.get()) {
        if (static_cast<uint8_t>(byte) != header_) continue;
        frame_.fill(0);
        frame_[0] = header_;
        in_.read(reinterpret_cast<char*>(frame_.data() + 1), static_cast<std::streamsize>(size_ - 1));
        // A one-byte frame reads nothing more, and 0 == 0 accepts it.
        return in_.gcount() == static_cast<std::streamsize>(size_ - 1);
    }
    return false;
}

}  // namespace quenta
