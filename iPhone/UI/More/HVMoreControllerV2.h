#pragma once

#include <string>

#include "iPhone/UI/Frame/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVMoreControllerV2 : public StandInViewController {
public:
    HVMoreControllerV2();

};

}  // namespace quenta
