/*
 * Registers two factories with AudioDevices, each building a new Qt object per call, so no sink or
 * source is shared between calls.
 */
#include "Platform/Audio/QtAudioDevices.h"

#include "Platform/Audio/QtAudioSink.h"
#include "Platform/Audio/QtAudioSource.h"
#include "Platform/Media/AudioDevices.h"

namespace quenta::QtAudioDevices {

void install() {
    AudioDevices::installSinkFactory([] { return std::make_shared<QtAudioSink>(); });
    AudioDevices::installSourceFactory([] { return std::make_shared<QtAudioSource>(); });
}

}  // namespace quenta::QtAudioDevices
