/*
 * Turns Return in a form's text fields into a press of the form's button. A factory stores the
 * press as a closure over a weak button, serve() attaches the object to the fields, and
 * textFieldShouldReturn() runs the closure.
 */
#include "iPhone/UI/CustomUIkit/FormReturnKey.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// The screen must already be held by a shared_ptr; otherwise the weak reference is empty and
// Return never presses anything.
FormReturnKey::FormReturnKey(const UIViewController& screen, std::function<void()> press)
    : screen_(screen.weak_from_this()), press_(std::move(press)) {}

std::shared_ptr<FormReturnKey> FormReturnKey::pressing(const UIViewController& screen, std::weak_ptr<UIBarButtonItem> item) {
    return std::shared_ptr<FormReturnKey>(new FormReturnKey(screen, [item = std::move(item)] {
        if (const auto shown = item.lock()) shown->tap();
    }));
}

std::shared_ptr<FormReturnKey> FormReturnKey::pressing(const UIViewController& screen, std::weak_ptr<UIButton> button) {
    return std::shared_ptr<FormReturnKey>(new FormReturnKey(screen, [button = std::move(button)] {
        const auto shown = button.lock();
        // sendActionsForControlEvents does not look at the enabled state, so it is tested here.
        if (shown && shown->isEnabled()) shown->sendActionsForControlEvents(UIControl::touchUpInside);
    }));
}

void FormReturnKey::serve(std::initializer_list<std::shared_ptr<UITextField>> fields) {
    for (const auto& field : fields) {
        if (field) field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(shared_from_this()));
    }
}

bool FormReturnKey::textFieldShouldReturn(UITextField&) {
    const auto screen = screen_.lock();
    if (screen && screen->hasAppeared()) press_();
    // False on both paths: the field's own Return handling is not wanted, even when nothing was
    // pressed.
    return false;
}

}  // namespace quenta
