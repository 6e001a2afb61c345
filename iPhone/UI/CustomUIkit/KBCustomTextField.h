#pragma once

#include <memory>

#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/CustomUIkit/KBCustomTextFieldDelegate.h"

namespace quenta {

// A text field that tells its kbDelegate (not retained) when its keyboard opens and closes.
class KBCustomTextField : public UITextField {
public:
    using UITextField::UITextField;

    std::shared_ptr<KBCustomTextFieldDelegate> kbDelegate() const { return kbDelegate_.lock(); }
    void setKbDelegate(std::weak_ptr<KBCustomTextFieldDelegate> delegate) { kbDelegate_ = std::move(delegate); }

    // Tells the delegate keyboardShow whatever the field answered.
    bool becomeFirstResponder() override;
    // Only the first responder resigns (others answer false); the delegate hears keyboardHide first.
    bool resignFirstResponder() override;

private:
    std::weak_ptr<KBCustomTextFieldDelegate> kbDelegate_;
};

}  // namespace quenta
