#pragma once

#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVUIMyDocumentController : public StandInViewController {
public:
    HVUIMyDocumentController();

};

}  // namespace quenta
