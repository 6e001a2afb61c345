#pragma once

#include <functional>
#include <memory>

#include "Platform/Media/AudioSink.h"
#include "Platform/Media/AudioSource.h"

namespace quenta {

// Where the program's sound goes and comes from: the factories the program installs (Qt
// Multimedia's default output and input) or a test's doubles. Without a factory there is no
// device: a caller tells the person so.
class AudioDevices {
public:
    using SinkFactory = std::function<std::shared_ptr<AudioSink>()>;
    using SourceFactory = std::function<std::shared_ptr<AudioSource>()>;

    // Null when there is no output (input) device.
    static std::shared_ptr<AudioSink> defaultSink();
    static std::shared_ptr<AudioSource> defaultSource();
    // An empty factory means no device.
    static void installSinkFactory(SinkFactory factory);
    static void installSourceFactory(SourceFactory factory);
};

}  // namespace quenta
