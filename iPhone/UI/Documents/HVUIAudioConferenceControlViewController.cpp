#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"

namespace quenta {

HVUIAudioConferenceControlViewController::HVUIAudioConferenceControlViewController()
    : StandInViewController("电话会议") {}

}  // namespace quenta
