/*
 * Moves samples from the input device into a WAVE file. startRecord() first ends a running
 * recording, and it keeps the source only once started, so isRunning() stays false after a
 * failure.
 */
#include "iPhone/UI/Chat/AQRecorder.h"

#include "Platform/Media/AudioDevices.h"

namespace quenta {

AQRecorder::~AQRecorder() { stopRecord(); }

std::optional<std::string> AQRecorder::startRecord(const std::filesystem::path& file) {
    stopRecord();
    auto source = AudioDevices::defaultSource();
    // Checked before the writer is made, so a missing device leaves an existing file untouched.
    if (!source) return "AudioQueueNewInput failed (no sound input device)";
    auto writer = std::make_unique<PcmWavWriter>(file, kSampleRate, 16, 1);
    if (!writer->isOpen()) return "AudioFileCreateWithURL failed (" + file.filename().string() + ")";
    // Set before the start, so that samples arriving during it find a file.
    file_ = std::move(writer);
    recordPacket_ = 0;
    std::string failure;
    const bool started = source->start(
        kSampleRate,
        [this](std::span<const int16_t> samples) {
            if (!file_) return;
            file_->append(samples.data(), samples.size());
            recordPacket_ += static_cast<int64_t>(samples.size());
        },
        failure);
    if (!started) {
        file_.reset();
        return "AudioQueueStart failed (" + failure + ")";
    }
    source_ = std::move(source);
    return std::nullopt;
}

void AQRecorder::stopRecord() {
    if (source_) source_->stop();
    source_.reset();
    file_.reset();  // writes the header with the final length and closes the file
}

}  // namespace quenta
