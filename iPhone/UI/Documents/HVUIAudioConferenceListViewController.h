#pragma once

#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVUIAudioConferenceListViewController : public StandInViewController {
public:
    HVUIAudioConferenceListViewController();

    void setType(int type) { record("type", std::to_string(type)); }
};

}  // namespace quenta
