#pragma once

#include <memory>

#include <QByteArray>

#include "Platform/Media/AudioSource.h"

class QAudioSource;
class QIODevice;

namespace quenta {

// Records from the machine's default input device with Qt Multimedia; the samples arrive with
// the Qt event loop, which drives the program's main run loop.
class QtAudioSource : public AudioSource {
public:
    QtAudioSource();
    ~QtAudioSource() override;

    bool start(uint32_t sampleRate, SamplesHandler handler, std::string& failure) override;
    void stop() override;

private:
    void deliver();

    std::unique_ptr<QAudioSource> source_;
    QIODevice* input_ = nullptr;
    QByteArray pending_;  // an odd byte left from the last read
    SamplesHandler handler_;
};

}  // namespace quenta
