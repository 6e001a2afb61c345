#pragma once

#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVUIFavoriteController : public StandInViewController {
public:
    HVUIFavoriteController();

};

}  // namespace quenta
