#include "iPhone/UI/Login/HVGetCheckCode.h"

namespace quenta {

HVGetCheckCode::HVGetCheckCode() : StandInViewController("手机号") {}

}  // namespace quenta
