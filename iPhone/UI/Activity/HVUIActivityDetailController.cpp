#include "iPhone/UI/Activity/HVUIActivityDetailController.h"

namespace quenta {

HVUIActivityDetailController::HVUIActivityDetailController() : StandInViewController("详情") {}

}  // namespace quenta
