#pragma once

#include <memory>

#include <QBuffer>
#include <QByteArray>

#include "Platform/Media/AudioSink.h"

class QAudioSink;

namespace quenta {

// Plays on the machine's default output device with Qt Multimedia.
class QtAudioSink : public AudioSink {
public:
    QtAudioSink();
    ~QtAudioSink() override;

    bool start(const PcmSound& sound, std::string& failure) override;
    void stop() override;

private:
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace quenta
