/*
 * Records 16-bit mono sound from the default input device and hands it on as whole samples.
 * start() checks the device and the format, opens the stream and connects its readyRead signal to
 * deliver(), which collects the bytes and calls the handler. stop() undoes all of this; start()
 * and the destructor both go through it, so a second start() begins with nothing left of the
 * first.
 */
#include "Platform/Audio/QtAudioSource.h"

#include <cstring>
#include <vector>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

namespace quenta {

QtAudioSource::QtAudioSource() = default;

QtAudioSource::~QtAudioSource() { stop(); }

bool QtAudioSource::start(uint32_t sampleRate, SamplesHandler handler, std::string& failure) {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        failure = "no sound input device";
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(sampleRate));
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        failure = "the sound input device cannot record " + std::to_string(sampleRate) + " Hz sound";
        return false;
    }
    source_ = std::make_unique<QAudioSource>(device, format);
    input_ = source_->start();
    if (!input_ || source_->error() != QAudio::NoError) {
        failure = "the sound input device does not record";
        stop();
        return false;
    }
    handler_ = std::move(handler);
    QObject::connect(input_, &QIODevice::readyRead, [this] { deliver(); });
    return true;
}

void QtAudioSource::deliver() {
    if (!input_ || !handler_) return;
    pending_ += input_->readAll();
    // Rounds down to whole two-byte samples: of 7 pending bytes, 6 become 3 samples and the last
    // waits for the next read.
    const qsizetype whole = pending_.size() / 2 * 2;
    std::vector<int16_t> samples(static_cast<size_t>(whole / 2));
    std::memcpy(samples.data(), pending_.constData(), static_cast<size_t>(whole));
    pending_.remove(0, whole);
    if (!samples.empty()) handler_(samples);
}

void QtAudioSource::stop() {
    // The device belongs to source_, so it is disconnected while source_ still exists.
    if (input_) QObject::disconnect(input_, nullptr, nullptr, nullptr);
    if (source_) source_->stop();
    source_.reset();
    input_ = nullptr;
    pending_.clear();
    handler_ = nullptr;
}

}  // namespace quenta
