#pragma once

namespace quenta::QtAudioDevices {

// Makes Qt Multimedia's default output and input the program's sound devices (AudioDevices).
// Needs the Qt application object and its event loop, which deliver the recorded samples.
void install();

}  // namespace quenta::QtAudioDevices
