#pragma once

#include <string>

namespace quenta {

class HVRichTextEditView;
class HVUIImageControl;
class UIButton;
class UITextView;

// The screen that owns an input bar: told what the user did in it. Only the height change must
// be answered; every other call does nothing unless the screen overrides it.
class HVRichTextEditDelegate {
public:
    virtual ~HVRichTextEditDelegate() = default;

    // The bar changed its own height.
    virtual void richTextViewHeightChanged(HVRichTextEditView& bar, double height) = 0;
    virtual void richTextViewTextViewDidBeginEditing(HVRichTextEditView& /*bar*/, UITextView& /*textView*/) {}
    virtual void richTextViewTextViewShouldEndEditing(HVRichTextEditView& /*bar*/, UITextView& /*textView*/) {}
    // After every change of the text.
    virtual void richTextViewTextViewDidChange(HVRichTextEditView& /*bar*/, UITextView& /*textView*/) {}
    // The conversation bar only: the text as it will be, before an accepted change.
    virtual void textViewContentChanged(const std::string& /*text*/) {}
    // Before voice input starts.
    virtual void resignResponder() {}
    virtual void sendMsg() {}
    // The send button of the notice mode.
    virtual void sendNotice() {}
    // The face button (the bar has given the keyboard up first).
    virtual void pushFaceView() {}
    // The attached picture was tapped.
    virtual void changeImage(HVUIImageControl& /*thumbnail*/) {}
    // The notice switch was tapped (the bar has given the keyboard up first).
    virtual void showMenu(UIButton& /*noticeSwitch*/) {}
};

}  // namespace quenta
