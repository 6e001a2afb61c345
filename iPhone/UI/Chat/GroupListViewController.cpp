#include "iPhone/UI/Chat/GroupListViewController.h"

namespace quenta {

GroupListViewController::GroupListViewController() : StandInViewController("Quenta") {}

}  // namespace quenta
