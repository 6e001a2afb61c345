/*
 * Holds the handler from start() until stop() and passes it speak()'s samples.
 */
#include "Platform/Media/ScriptedAudioSource.h"

namespace quenta {

bool ScriptedAudioSource::start(uint32_t sampleRate, SamplesHandler handler, std::string&) {
    sampleRate_ = sampleRate;
    handler_ = std::move(handler);
    return true;
}

void ScriptedAudioSource::stop() { handler_ = nullptr; }

void ScriptedAudioSource::speak(std::span<const int16_t> samples) {
    // Called through a copy, so a handler that calls stop() does not destroy itself while running.
    if (const auto handler = handler_) handler(samples);
}

}  // namespace quenta
