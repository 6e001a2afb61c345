#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: the composer of a survey of a group. Records "qunId".
class HVUIStartSurveyController : public StandInViewController {
public:
    HVUIStartSurveyController();
    static std::shared_ptr<HVUIStartSurveyController> initWithQunId(int64_t qunId);
};

}  // namespace quenta
