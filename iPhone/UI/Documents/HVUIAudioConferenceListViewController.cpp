#include "iPhone/UI/Documents/HVUIAudioConferenceListViewController.h"

namespace quenta {

HVUIAudioConferenceListViewController::HVUIAudioConferenceListViewController() : StandInViewController("电话会议") {}

}  // namespace quenta
