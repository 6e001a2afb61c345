/*
 * Plays 16-bit samples on the default output: start copies them into bytes_, opens buffer_ over
 * the copy and lets a new QAudioSink pull from it. Both must stay untouched while the sink runs.
 */
#include "Platform/Audio/QtAudioSink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace quenta {

QtAudioSink::QtAudioSink() = default;

QtAudioSink::~QtAudioSink() { stop(); }

bool QtAudioSink::start(const PcmSound& sound, std::string& failure) {
    // QBuffer ignores setBuffer while it is open, so the previous playback has to be closed first.
    // It ends even when the new sound is then refused.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        failure = "no sound output device";
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(sound.sampleRate));
    format.setChannelCount(sound.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        failure = "the sound output device cannot play " + std::to_string(sound.sampleRate) + " Hz sound";
        return false;
    }
    // A deep copy, two bytes per sample, so the caller may release the sound after start returns.
    bytes_ = QByteArray(reinterpret_cast<const char*>(sound.samples.data()),
                        static_cast<qsizetype>(sound.samples.size() * sizeof(int16_t)));
    buffer_.setBuffer(&bytes_);
    buffer_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError) {
        failure = "the sound output device does not play";
        stop();
        return false;
    }
    return true;
}

void QtAudioSink::stop() {
    // The sink goes before the buffer it reads from.
    if (sink_) sink_->stop();
    sink_.reset();
    if (buffer_.isOpen()) buffer_.close();
}

}  // namespace quenta
