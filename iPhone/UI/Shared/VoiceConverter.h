#pragma once

#include <filesystem>
#include <string>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

// The voice files of the system: AMR-NB written from recorded speech, AMR-NB and AMR-WB decoded
// into a WAV file beside them for playing, and their length as a short text. Conversions run on
// the caller's thread (see AmrFiles).
class VoiceConverter {
public:
    static constexpr int kNotAmr = 0;
    static constexpr int kAmrNarrowBand = 1;
    static constexpr int kAmrWideBand = 2;

    // By the file's first line ("#!AMR\n" or "#!AMR-WB\n", read up to 15 bytes); kNotAmr for
    // anything else or a file that cannot be opened.
    static int findAmrFileType(const std::filesystem::path& path);
    // The length: "7''" below a minute, else "1'15''" (no zero padding); "0''" for no voice file.
    static std::string armSecondsFullPath(const std::filesystem::path& path);
    // The WAV beside a voice file: a trailing ".amr" becomes ".wav", any other name gets ".wav"
    // appended, so it never names the voice file itself.
    static std::filesystem::path wavPathForVoiceFile(const std::filesystem::path& path);
    // The AMR file beside a WAV file, named the other way round.
    static std::filesystem::path amrPathForWavFile(const std::filesystem::path& path);
    // Decodes the voice file into the WAV beside it: true when at least one frame was decoded, and
    // true without doing anything for a file that is neither AMR-NB nor AMR-WB.
    static bool amrToWavFullPath(const std::filesystem::path& path);
    // Writes 16-bit mono PCM at `sampleRate` kHz (8 or 16) as the AMR-NB file of that name in the
    // documents folder: 0 when at least one frame was written, 1 otherwise.
    static int wavDataToAmr(const std::string& fileName, ByteView data, int sampleRate);
    // Encodes a 16-bit mono PCM WAV file, its samples taken as 8000 Hz, into the AMR-NB file beside
    // it: 0 when at least one frame was written, 1 otherwise.
    static int wavToAmrFullPath(const std::filesystem::path& path);
    // The same for a file of that name in the documents folder.
    static int wavToAmr(const std::string& fileName);
    // amrToWavFullPath for a file of that name in the documents folder (false for an unusable name).
    static bool amrToWav(const std::string& fileName);
    // Writes 16-bit mono PCM as a 16 000 Hz WAV file of that name in the documents folder (48-byte
    // header): 0 when written, 1 for no data or a file that cannot be written.
    static int saveWavData(const std::string& fileName, ByteView data);
};

}  // namespace quenta
