#pragma once

#include "iPhone/UI/Frame/StandInViewController.h"

namespace quenta {

// Stand-in for the system messages screen.
class HVUISysMessageViewControllerV2 : public StandInViewController {
public:
    HVUISysMessageViewControllerV2();
};

}  // namespace quenta
