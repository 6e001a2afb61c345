#pragma once

#include <cstdint>
#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: the settings of a group. Records "msgGroupID".
class HVUIGroupSettingsController : public StandInViewController {
public:
    HVUIGroupSettingsController();
    void setMsgGroup(int64_t msgGroupID) { record("msgGroupID", std::to_string(msgGroupID)); }
};

}  // namespace quenta
