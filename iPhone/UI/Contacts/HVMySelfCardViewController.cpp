#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"

namespace quenta {

HVMySelfCardViewController::HVMySelfCardViewController() : StandInViewController("我的名片") {}

}  // namespace quenta
