#include "iPhone/UI/Activity/HVUIStartSurveyController.h"

namespace quenta {

HVUIStartSurveyController::HVUIStartSurveyController() : StandInViewController("发起调查") {}

std::shared_ptr<HVUIStartSurveyController> HVUIStartSurveyController::initWithQunId(int64_t qunId) {
    auto controller = std::make_shared<HVUIStartSurveyController>();
    controller->record("qunId", std::to_string(qunId));
    return controller;
}

}  // namespace quenta
