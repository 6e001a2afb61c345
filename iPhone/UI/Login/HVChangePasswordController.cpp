#include "iPhone/UI/Login/HVChangePasswordController.h"

namespace quenta {

HVChangePasswordController::HVChangePasswordController() : StandInViewController("修改密码") {}

}  // namespace quenta
