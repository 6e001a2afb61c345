#pragma once

#include <cstdint>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for the screen of one notice, activity or vote: records its id ("activityID").
class HVUIActivityDetailController : public StandInViewController {
public:
    HVUIActivityDetailController();

    void setActivityID(int64_t id) { record("activityID", std::to_string(id)); }
};

}  // namespace quenta
