#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"

#include <string>

namespace quenta {

HVUIContacterChooseViewController::HVUIContacterChooseViewController() : StandInViewController("选择联系人") {}

void HVUIContacterChooseViewController::setRequestType(int type) {
    requestType_ = type;
    record("requestType", std::to_string(type));
}

}  // namespace quenta
