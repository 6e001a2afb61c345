#include "iPhone/UI/Contacts/HVUIContactListViewController.h"

namespace quenta {

HVUIContactListViewController::HVUIContactListViewController() : StandInViewController("部门") {}

void HVUIContactListViewController::onControllerShow(bool show) {
    if (show) ++shownCount_;
}

}  // namespace quenta
