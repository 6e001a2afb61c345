#pragma once

#include <cstdint>
#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: the control of one telephone conference. Records "conference" (its id).
class HVUIAudioConferenceControlViewController : public StandInViewController {
public:
    HVUIAudioConferenceControlViewController();
    void setConference(int64_t conferenceID) { record("conference", std::to_string(conferenceID)); }
};

}  // namespace quenta
