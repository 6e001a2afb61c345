#include "iPhone/UI/More/HVUISystemMessage.h"

namespace quenta {

HVUISystemMessage::HVUISystemMessage() : StandInViewController("个人中心") {}

}  // namespace quenta
