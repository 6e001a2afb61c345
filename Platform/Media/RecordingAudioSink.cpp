/*
 * Copies each sound given and reports success without playing anything.
 */
#include "Platform/Media/RecordingAudioSink.h"

namespace quenta {

bool RecordingAudioSink::start(const PcmSound& sound, std::string&) {
    played_.push_back(sound);
    playing_ = true;
    return true;
}

}  // namespace quenta
