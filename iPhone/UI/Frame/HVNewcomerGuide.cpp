#include "iPhone/UI/Frame/HVNewcomerGuide.h"

namespace quenta {

HVNewcomerGuide::HVNewcomerGuide() : StandInViewController("新手引导") {}

}  // namespace quenta
