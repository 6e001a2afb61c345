#pragma once

#include <string>

#include "iPhone/UI/Frame/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVRegister : public StandInViewController {
public:
    explicit HVRegister(const std::string& bellCode);

};

}  // namespace quenta
