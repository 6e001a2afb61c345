#pragma once

#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class GroupListViewController : public StandInViewController {
public:
    GroupListViewController();

};

}  // namespace quenta
