#pragma once

#include <memory>
#include <string>

#include "iPhone/UI/Chat/AQRecorder.h"

namespace quenta {

// Records the microphone into a WAVE file of the documents folder (see AQRecorder). No screen
// records through it: voice messages come from the voice-input dialog. A failure to start is
// written on standard error as "Error: <what> (<reason>)". Main thread only.
class SpeakHereController {
public:
    SpeakHereController();
    ~SpeakHereController();

    const std::shared_ptr<AQRecorder>& recorder() const { return recorder_; }
    // Stops a running recording; otherwise, on the main queue, starts one into the file named by
    // the last "/" part of `name`, of which the last "=" part is taken.
    void beginRecord(const std::string& name);
    // On the main queue; sound goes to the loudspeaker again.
    void stopRecord();

private:
    std::shared_ptr<AQRecorder> recorder_ = std::make_shared<AQRecorder>();
};

}  // namespace quenta
