#include "iPhone/UI/Groups/HVUIGroupSettingsController.h"

namespace quenta {

HVUIGroupSettingsController::HVUIGroupSettingsController() : StandInViewController("群设置") {}

}  // namespace quenta
