#include "iPhone/UI/Organization/HVUIOrgMemberKeepedViewController.h"

namespace quenta {

HVUIOrgMemberKeepedViewController::HVUIOrgMemberKeepedViewController() : StandInViewController("常用联系人") {}

}  // namespace quenta
