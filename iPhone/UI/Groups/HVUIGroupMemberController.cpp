#include "iPhone/UI/Groups/HVUIGroupMemberController.h"

namespace quenta {

HVUIGroupMemberController::HVUIGroupMemberController() : StandInViewController("成员资料") {}

}  // namespace quenta
