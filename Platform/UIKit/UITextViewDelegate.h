#pragma once

#include <string_view>

#include "Platform/UIKit/TextRange.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"

namespace quenta {

class UITextView;

// What a text view asks and tells its owner, besides the scroll view's calls. Every call is
// optional: by default each question is answered yes and each report is ignored.
class UITextViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(UITextView&) { return true; }
    virtual void textViewDidBeginEditing(UITextView&) {}
    virtual bool textViewShouldEndEditing(UITextView&) { return true; }
    virtual void textViewDidEndEditing(UITextView&) {}
    // Asked before typed, pasted or deleted text changes the view; false refuses the change.
    virtual bool shouldChangeTextInRange(UITextView&, TextRange, std::string_view /*replacement*/) { return true; }
    virtual void textViewDidChange(UITextView&) {}
    // Each change of the input method's composition, begun, changed, given up or dropped as the
    // view resigns: the composed text is shown as part of the text, though it is no edit yet.
    virtual void textViewDidChangeComposition(UITextView&) {}
    // Each backspace, before anything is deleted, with the range it would delete (empty at the
    // start of the text, also when the view is empty).
    virtual void textViewWillDeleteBackward(UITextView&, TextRange) {}
};

}  // namespace quenta
