#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "Platform/UIKit/UITextFieldDelegate.h"

namespace quenta {

class UIBarButtonItem;
class UIButton;
class UITextField;

// Return in a form's fields does what the form's button does, as a tap on the button would: only
// while the button is enabled, so a check code or a sign-in under way is never asked for twice.
// The screen owns it; the fields and the button are not retained. Main thread only.
class FormReturnKey : public UITextFieldDelegate, public std::enable_shared_from_this<FormReturnKey> {
public:
    static std::shared_ptr<FormReturnKey> pressing(std::weak_ptr<UIBarButtonItem> item);
    static std::shared_ptr<FormReturnKey> pressing(std::weak_ptr<UIButton> button);

    // Becomes the delegate of each field.
    void serve(std::initializer_list<std::shared_ptr<UITextField>> fields);

    bool textFieldShouldReturn(UITextField& field) override;

private:
    explicit FormReturnKey(std::function<void()> press) : press_(std::move(press)) {}

    std::function<void()> press_;
};

}  // namespace quenta
