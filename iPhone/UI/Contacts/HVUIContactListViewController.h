#pragma once

#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVUIContactListViewController : public StandInViewController {
public:
    HVUIContactListViewController();
    // Told when its tab is selected; counts the calls.
    void onControllerShow(bool show);
    int shownCount() const { return shownCount_; }

private:
    int shownCount_ = 0;
};

}  // namespace quenta
