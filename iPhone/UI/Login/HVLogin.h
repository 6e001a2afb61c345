#pragma once

#include <string>

#include "iPhone/UI/Frame/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVLogin : public StandInViewController {
public:
    explicit HVLogin(const std::string& mobile);

};

}  // namespace quenta
