#include "iPhone/UI/More/HVMoreControllerV2.h"

namespace quenta {

HVMoreControllerV2::HVMoreControllerV2() : StandInViewController("更多") {}

}  // namespace quenta
