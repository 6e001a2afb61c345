#pragma once

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for the business card screen: records whether it is read-only ("isReadOnly").
class MySelfCardViewController : public StandInViewController {
public:
    MySelfCardViewController();

    void setIsReadOnly(bool readOnly) { record("isReadOnly", readOnly ? "YES" : "NO"); }
};

}  // namespace quenta
