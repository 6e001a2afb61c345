/*
 * Sorts voice files by their first line, hands the codec work to AmrFiles and turns its counts
 * into the results callers get. Length and decoding both start from findAmrFileType, so the
 * extension has no say in which decoder runs. Calls that take a file name first resolve it in the
 * documents folder and fail on an empty path. Success is told in two ways: decoding gives true,
 * while encoding and saving give 0.
 */
#include "iPhone/UI/Shared/VoiceConverter.h"

#include <fstream>

#include "Core/Utils/CoreUtils.h"
#include "iPhone/UI/Shared/AmrFiles.h"
#include "iPhone/UI/Shared/AmrFrameReader.h"

namespace quenta {

namespace {

constexpr size_t kMaxMagicLine = 15;
constexpr int64_t kSecondsPerMinute = 60;

}  // namespace

int VoiceConverter::findAmrFileType(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return kNotAmr;
    std::string line;
    // The line feed is kept because the magics compared below end with one. The cap stops a file
    // without line feeds from being read whole.
    for (auto byte = in.get(); byte != std::ifstream::traits_type::eof() && line.size() < kMaxMagicLine; byte = in.get()) {
        line.push_back(static_cast<char>(byte));
        if (byte == '\n') break;
    }
    if (line == AmrFrameReader::kNarrowBandMagic) return kAmrNarrowBand;
    if (line == AmrFrameReader::kWideBandMagic) return kAmrWideBand;
    return kNotAmr;
}

std::string VoiceConverter::armSecondsFullPath(const std::filesystem::path& path) {
    int64_t seconds = 0;
    switch (findAmrFileType(path)) {
        case kAmrNarrowBand: seconds = AmrFiles::amrDurationSeconds(path); break;
        case kAmrWideBand: seconds = AmrFiles::amrWbFileSeconds(path); break;
        default: break;
    }
    // 75 seconds divide into 1 and 15, giving 1'15''; exactly 60 give 1'0''.
    if (seconds < kSecondsPerMinute) return std::to_string(seconds) + "''";
    return std::to_string(seconds / kSecondsPerMinute) + "'" + std::to_string(seconds % kSecondsPerMinute) + "''";
}

std::filesystem::path VoiceConverter::wavPathForVoiceFile(const std::filesystem::path& path) {
    std::string text = path.string();
    constexpr std::string_view kAmr = ".amr";
    // The match is case-sensitive: "a.amr" gives "a.wav", but "a.AMR" gives "a.AMR.wav".
    if (text.ends_with(kAmr)) return text.substr(0, text.size() - kAmr.size()) + ".wav";
    return text + ".wav";
}

std::filesystem::path VoiceConverter::amrPathForWavFile(const std::filesystem::path& path) {
    std::string text = path.string();
    constexpr std::string_view kWav = ".wav";
    if (text.ends_with(kWav)) return text.substr(0, text.size() - kWav.size()) + ".amr";
    return text + ".amr";
}

bool VoiceConverter::amrToWavFullPath(const std::filesystem::path& path) {
    switch (findAmrFileType(path)) {
        case kAmrNarrowBand: return AmrFiles::amrDecodeToWavFile(path, wavPathForVoiceFile(path)) > 0;
        case kAmrWideBand: return AmrFiles::decodeAmrWbFileToWav(path, wavPathForVoiceFile(path)) > 0;
        // Nothing to decode counts as success, so true alone does not prove that a WAV exists.
        default: return true;
    }
}

int VoiceConverter::wavDataToAmr(const std::string& fileName, ByteView data, int sampleRate) {
    const std::filesystem::path path = CoreUtils::getDocumentFullName(fileName);
    if (path.empty()) return 1;
    return AmrFiles::amrEncodePcmData(data, sampleRate, path) > 0 ? 0 : 1;
}

int VoiceConverter::wavToAmrFullPath(const std::filesystem::path& path) {
    return AmrFiles::amrEncodeWavFile(path, amrPathForWavFile(path)) > 0 ? 0 : 1;
}

int VoiceConverter::wavToAmr(const std::string& fileName) {
    const std::filesystem::path path = CoreUtils::getDocumentFullName(fileName);
    return path.empty() ? 1 : wavToAmrFullPath(path);
}

bool VoiceConverter::amrToWav(const std::string& fileName) {
    const std::filesystem::path path = CoreUtils::getDocumentFullName(fileName);
    return !path.empty() && amrToWavFullPath(path);
}

int VoiceConverter::saveWavData(const std::string& fileName, ByteView data) {
    const std::filesystem::path path = CoreUtils::getDocumentFullName(fileName);
    if (data.empty() || path.empty()) return 1;
    return AmrFiles::amrSavePcmAsWav16k(data, path) > 0 ? 0 : 1;
}

}  // namespace quenta
