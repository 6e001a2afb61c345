#include "iPhone/UI/Login/HVUserAgreement.h"

namespace quenta {

HVUserAgreement::HVUserAgreement() : StandInViewController("服务条款") {}

}  // namespace quenta
