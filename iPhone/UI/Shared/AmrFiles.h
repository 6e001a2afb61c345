#pragma once

#include <cstdint>
#include <filesystem>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

// The voice-file conversions over the AMR codec (opencore-amr). Each reads and writes frame by
// frame with fixed buffers, on the caller's thread, and returns the number of frames it
// converted: 0 when the input cannot be opened, has the wrong magic, or the output cannot be
// created. A file left half written stays as it is.
namespace AmrFiles {

// The longest voice message decoded, far above any real one: the decoders stop after this many
// seconds of frames, so a hostile file costs a bounded time and a bounded WAV.
constexpr int64_t kMaxDecodedSeconds = 10 * 60;
constexpr int64_t kFramesPerSecond = 50;  // 20 ms frames
constexpr int64_t kMaxDecodedFrames = kMaxDecodedSeconds * kFramesPerSecond;

// 16-bit mono little-endian PCM at 8 or 16 kHz (`rateKHz`) to an AMR-NB file of 12.2 kbit/s
// frames (32 bytes, header 0x3C): each 20 ms frame takes every (rateKHz / 8)-th sample, and a
// remainder shorter than a frame is dropped. Any other rate writes nothing.
int64_t amrEncodePcmData(ByteView pcm, int rateKHz, const std::filesystem::path& amrPath);
// A 16-bit mono PCM WAV file to an AMR-NB file, its samples taken as 8000 Hz whatever rate the
// header states: the header is skipped chunk by chunk up to "data", then 160 samples a frame until
// fewer remain or the data chunk ends. Another layout (not PCM, not mono, not 16-bit) or a file
// without a data chunk writes nothing.
int64_t amrEncodeWavFile(const std::filesystem::path& wavPath, const std::filesystem::path& amrPath);
// AMR-NB to an 8000 Hz mono WAV with the 48-byte header (20-byte format chunk); at most
// kMaxDecodedFrames frames.
int64_t amrDecodeToWavFile(const std::filesystem::path& amrPath, const std::filesystem::path& wavPath);
// AMR-WB to a 16 000 Hz mono WAV with the 44-byte header; at most kMaxDecodedFrames frames.
int64_t decodeAmrWbFileToWav(const std::filesystem::path& amrPath, const std::filesystem::path& wavPath);
// 16-bit mono PCM as a 16 000 Hz WAV with the 48-byte header: the byte count of the samples, 0
// when the file cannot be written.
int64_t amrSavePcmAsWav16k(ByteView pcm, const std::filesystem::path& wavPath);
// Whole seconds of the frames (20 ms each, the first counted even when it is cut short); 0 for a
// wrong magic or a file that cannot be opened.
int64_t amrDurationSeconds(const std::filesystem::path& amrPath);
int64_t amrWbFileSeconds(const std::filesystem::path& amrPath);

}  // namespace AmrFiles

}  // namespace quenta
