#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "Platform/UIKit/UITextFieldDelegate.h"

namespace quenta {

class UIBarButtonItem;
class UIButton;
class UITextField;
class UIViewController;

// Return in a form's fields does what the form's button does, as a tap on the button would: only
// while the button is enabled, so a check code or a sign-in under way is never asked for twice,
// and only once the form's screen has appeared, so a Return meant for the screen before it (pressed
// again while this one slides in) does nothing here. The screen owns it; the screen, the fields
// and the button are not retained. Main thread only.
class FormReturnKey : public UITextFieldDelegate, public std::enable_shared_from_this<FormReturnKey> {
public:
    static std::shared_ptr<FormReturnKey> pressing(const UIViewController& screen, std::weak_ptr<UIBarButtonItem> item);
    static std::shared_ptr<FormReturnKey> pressing(const UIViewController& screen, std::weak_ptr<UIButton> button);

    // Becomes the delegate of each field.
    void serve(std::initializer_list<std::shared_ptr<UITextField>> fields);

    bool textFieldShouldReturn(UITextField& field) override;

private:
    FormReturnKey(const UIViewController& screen, std::function<void()> press);

    std::weak_ptr<const UIViewController> screen_;
    std::function<void()> press_;
};

}  // namespace quenta
