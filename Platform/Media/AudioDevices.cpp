/*
 * Hands out audio sinks and sources from two replaceable factories, shared by the whole process
 * under one mutex. A factory is copied under the lock and called after its release, since one that
 * installs another would otherwise lock the same mutex twice.
 */
#include "Platform/Media/AudioDevices.h"

#include <mutex>

namespace quenta {

namespace {

std::mutex mutex;
AudioDevices::SinkFactory sinkFactory;
AudioDevices::SourceFactory sourceFactory;

}  // namespace

std::shared_ptr<AudioSink> AudioDevices::defaultSink() {
    SinkFactory factory;
    {
        std::lock_guard lock(mutex);
        factory = sinkFactory;
    }
    return factory ? factory() : nullptr;
}

std::shared_ptr<AudioSource> AudioDevices::defaultSource() {
    SourceFactory factory;
    {
        std::lock_guard lock(mutex);
        factory = sourceFactory;
    }
    return factory ? factory() : nullptr;
}

void AudioDevices::installSinkFactory(SinkFactory factory) {
    std::lock_guard lock(mutex);
    sinkFactory = std::move(factory);
}

void AudioDevices::installSourceFactory(SourceFactory factory) {
    std::lock_guard lock(mutex);
    sourceFactory = std::move(factory);
}

}  // namespace quenta
