#pragma once

#include <cstdint>
#include <string>

#include "iPhone/UI/Frame/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: one notice, activity or vote. Records "activityID".
class HVUIActivityDetailController : public StandInViewController {
public:
    HVUIActivityDetailController();
    void setActivityID(int64_t activityID) { record("activityID", std::to_string(activityID)); }
};

}  // namespace quenta
