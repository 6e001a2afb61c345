#include "iPhone/UI/Login/HVRegister.h"

namespace quenta {

HVRegister::HVRegister(const std::string& bellCode) : StandInViewController("注册") { record("bellCode", bellCode); }

}  // namespace quenta
