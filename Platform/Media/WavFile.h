#pragma once

#include <filesystem>
#include <optional>

#include "Platform/Media/PcmSound.h"

namespace quenta::WavFile {

// The largest WAV file read: over ten minutes of 16 kHz stereo sound.
inline constexpr uintmax_t kMaxBytes = 64 << 20;

// The sound of a 16-bit PCM WAV file (its chunks walked up to "data", a format chunk of 16 bytes
// or more); nothing for another format, a damaged or over-large file, or one that cannot be read.
std::optional<PcmSound> read(const std::filesystem::path& path);

}  // namespace quenta::WavFile
