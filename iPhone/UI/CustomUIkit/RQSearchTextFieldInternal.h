#pragma once

#include <memory>

#include "Platform/UIKit/UITextFieldDelegate.h"

namespace quenta {

class RQSearchTextField;

// The search field's own delegate: hands each call on to the delegate of the field's user and
// starts the search on return. Questions the user's delegate does not answer are answered yes.
class RQSearchTextFieldInternal : public UITextFieldDelegate {
public:
    // The field owns this object, so the reference stays valid.
    explicit RQSearchTextFieldInternal(RQSearchTextField& textField) : textField_(textField) {}

    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool textFieldShouldBeginEditing(UITextField& field) override;
    void textFieldDidBeginEditing(UITextField& field) override;
    bool textFieldShouldEndEditing(UITextField& field) override;
    void textFieldDidEndEditing(UITextField& field) override;
    bool shouldChangeCharactersInRange(UITextField& field, TextRange range, std::string_view replacement) override;
    bool textFieldShouldClear(UITextField& field) override;
    // The user's delegate may stop it; otherwise the field searches (or, searching automatically,
    // is done).
    bool textFieldShouldReturn(UITextField& field) override;

private:
    RQSearchTextField& textField_;
    std::weak_ptr<UITextFieldDelegate> delegate_;
};

}  // namespace quenta
