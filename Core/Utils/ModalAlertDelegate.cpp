#include "Core/Utils/ModalAlertDelegate.h"

#include "Platform/UIKit/UIDevice.h"

namespace quenta {

namespace {
constexpr Point kRaisedCentre{160, 180};
constexpr Point kRaisedCentreLandscape{240, 90};
}  // namespace

void ModalAlertDelegate::alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) {
    if (auto field = std::dynamic_pointer_cast<UITextField>(alertView.viewWithTag(kTextFieldTag))) setText(field->text());
    setIndex(static_cast<uint32_t>(clickedButtonAtIndex));
    answered_.store(true);
    currentLoop_->post([] {});  // wakes the loop should it be waiting for work
}

std::optional<std::string> ModalAlertDelegate::text() const {
    std::lock_guard lock(textMutex_);
    return text_;
}

void ModalAlertDelegate::setText(std::optional<std::string> text) {
    std::lock_guard lock(textMutex_);
    text_ = std::move(text);
}

bool ModalAlertDelegate::isLandscape() const {
    const auto orientation = UIDevice::currentDevice().orientation();
    return orientation == UIDevice::Orientation::landscapeLeft || orientation == UIDevice::Orientation::landscapeRight;
}

void ModalAlertDelegate::moveAlert(UIAlertView& alert) const {
    // Headless: the 0.25 s raise has nothing to animate, so the alert moves at once.
    alert.setCenter(isLandscape() ? kRaisedCentreLandscape : kRaisedCentre);
    if (auto field = alert.viewWithTag(kTextFieldTag)) field->becomeFirstResponder();
}

}  // namespace quenta
