#include "iPhone/UI/Contacts/MySelfCardViewController.h"

namespace quenta {

MySelfCardViewController::MySelfCardViewController() : StandInViewController("名片") {}

}  // namespace quenta
