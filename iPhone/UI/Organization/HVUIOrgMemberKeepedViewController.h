#pragma once

#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVUIOrgMemberKeepedViewController : public StandInViewController {
public:
    HVUIOrgMemberKeepedViewController();

};

}  // namespace quenta
