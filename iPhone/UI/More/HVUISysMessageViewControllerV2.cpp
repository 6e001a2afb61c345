#include "iPhone/UI/More/HVUISysMessageViewControllerV2.h"

namespace quenta {

HVUISysMessageViewControllerV2::HVUISysMessageViewControllerV2() : StandInViewController("系统消息") {}

}  // namespace quenta
