// Decoding a 60-second voice message (3,000 frames of 12.2 kbit/s AMR-NB) into the WAV beside it,
// as a tap on a voice message does on the main thread before playing, against the codec's decoder
// alone on the same frames in memory. BM_DecodeVoiceFile reports vsDecoderAlone, its CPU time over
// the decoder's in the same run; goal: at most 1.5 (reading the frames and writing the WAV cost
// little beside the codec).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <opencore-amrnb/interf_dec.h>

#include "iPhone/UI/Shared/AmrFiles.h"

using namespace quenta;

namespace {

constexpr int kSeconds = 60;
constexpr size_t kFrameBytes = 32;

struct Fixture {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quenta-voice-bench-" + std::to_string(::getpid()));
    std::filesystem::path amr = folder / "voice.amr";
    std::filesystem::path wav = folder / "voice.wav";
    std::string frames;

    Fixture() {
        std::filesystem::create_directories(folder);
        Bytes pcm;
        for (int index = 0; index < kSeconds * 16000; ++index) {
            const auto sample = static_cast<int16_t>(6000 * std::sin(index * 0.05) * std::sin(index * 0.0007));
            pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
            pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
        }
        AmrFiles::amrEncodePcmData(pcm, 16, amr);
        std::ifstream in(amr, std::ios::binary);
        frames.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        frames.erase(0, 6);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void decodeFramesInMemory() {
    const std::string& frames = fixture().frames;
    short samples[160];
    void* decoder = Decoder_Interface_init();
    for (size_t at = 0; at + kFrameBytes <= frames.size(); at += kFrameBytes) {
        Decoder_Interface_Decode(decoder, reinterpret_cast<const unsigned char*>(frames.data() + at), samples, 0);
        benchmark::DoNotOptimize(samples);
    }
    Decoder_Interface_exit(decoder);
}

// The decoder alone, measured once per program.
double decoderAloneSeconds() {
    static const double measured = [] {
        decodeFramesInMemory();
        constexpr int kRounds = 5;
        const double start = cpuSeconds();
        for (int round = 0; round < kRounds; ++round) decodeFramesInMemory();
        return (cpuSeconds() - start) / kRounds;
    }();
    return measured;
}

void BM_DecoderAlone(benchmark::State& state) {
    for (auto _ : state) decodeFramesInMemory();
}
BENCHMARK(BM_DecoderAlone)->Unit(benchmark::kMillisecond);

void BM_DecodeVoiceFile(benchmark::State& state) {
    const Fixture& made = fixture();
    const double baseline = decoderAloneSeconds();
    const double start = cpuSeconds();
    for (auto _ : state) benchmark::DoNotOptimize(AmrFiles::amrDecodeToWavFile(made.amr, made.wav));
    const double spent = cpuSeconds() - start;
    if (state.iterations() > 0) state.counters["vsDecoderAlone"] = spent / static_cast<double>(state.iterations()) / baseline;
    state.counters["goal"] = 1.5;
}
BENCHMARK(BM_DecodeVoiceFile)->Unit(benchmark::kMillisecond);

}  // namespace
