#pragma once

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// A static help page for a failed connection: one picture explaining the network settings, under
// the title "网络异常". Pushed with the bottom bar hidden.
class HVUILoginFailedController : public UIViewController {
public:
    void viewDidLoad() override;
};

}  // namespace quenta
