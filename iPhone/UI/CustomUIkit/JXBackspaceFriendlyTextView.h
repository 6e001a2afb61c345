#pragma once

#include "Platform/UIKit/UITextView.h"
#include "iPhone/UI/CustomUIkit/JXBackspaceFriendlyTextViewDelegate.h"

namespace quenta {

// A text view that tells its delegate about every backspace while it has the focus, before the
// text changes, also when there is nothing left to delete (the input bar removes an attachment
// with a backspace at the start of the text). The delegate hears it when it is a
// JXBackspaceFriendlyTextViewDelegate.
class JXBackspaceFriendlyTextView : public UITextView {
public:
    using UITextView::UITextView;

protected:
    void willDeleteBackward() override;
};

}  // namespace quenta
