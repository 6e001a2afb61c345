#pragma once

#include <string_view>

#include "Platform/UIKit/TextRange.h"

namespace quenta {

class UITextField;

// What a text field asks and tells its owner. Every call is optional: by default each question
// is answered yes and each report is ignored.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(UITextField&) { return true; }
    virtual void textFieldDidBeginEditing(UITextField&) {}
    virtual bool textFieldShouldEndEditing(UITextField&) { return true; }
    virtual void textFieldDidEndEditing(UITextField&) {}
    // Asked before typed, pasted or deleted text changes the field; false refuses the change.
    virtual bool shouldChangeCharactersInRange(UITextField&, TextRange, std::string_view /*replacement*/) { return true; }
    // The clear button was pressed; false keeps the text.
    virtual bool textFieldShouldClear(UITextField&) { return true; }
    // The return key was pressed.
    virtual bool textFieldShouldReturn(UITextField&) { return true; }
    // Each backspace, before anything is deleted, with the range it would delete (empty at the
    // start of the text, also when the field is empty).
    virtual void textFieldWillDeleteBackward(UITextField&, TextRange) {}
};

}  // namespace quenta
