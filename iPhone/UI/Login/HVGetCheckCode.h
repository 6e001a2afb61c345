#pragma once

#include <string>

#include "iPhone/UI/Frame/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built.
class HVGetCheckCode : public StandInViewController {
public:
    HVGetCheckCode();
    // A mobile number handed over before the view is built becomes the field's text.
    void setMobile(const std::string& mobile) { record("mobile", mobile); }
};

}  // namespace quenta
