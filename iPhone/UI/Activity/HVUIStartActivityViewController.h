#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: the composer of a notice (type 1), a sign-up activity (2) or a vote (3) of a
// group. Records "type" and "qunId".
class HVUIStartActivityViewController : public StandInViewController {
public:
    HVUIStartActivityViewController();
    static std::shared_ptr<HVUIStartActivityViewController> initWithType(int32_t type);
    void setQunId(int64_t qunId) { record("qunId", std::to_string(qunId)); }
};

}  // namespace quenta
