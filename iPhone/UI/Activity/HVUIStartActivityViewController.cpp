#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"

namespace quenta {

HVUIStartActivityViewController::HVUIStartActivityViewController() : StandInViewController("发起") {}

std::shared_ptr<HVUIStartActivityViewController> HVUIStartActivityViewController::initWithType(int32_t type) {
    auto controller = std::make_shared<HVUIStartActivityViewController>();
    controller->record("type", std::to_string(type));
    return controller;
}

}  // namespace quenta
