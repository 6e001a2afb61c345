#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UIKit/EditableText.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITextAlignment.h"
#include "Platform/UIKit/UITextViewDelegate.h"

namespace quenta {

// A scrolling multi-line text input. A tap makes an editable one first responder; typing goes
// through insertText and deleteBackward, asking the delegate before each change and telling it
// after. Its content size follows the text: the view's width by the text's height wrapped
// within the width less kTextInset on each side, plus kTextInset above and below (one line's
// height when empty). Setting the text in code asks and tells nothing.
class UITextView : public UIScrollView {
public:
    static constexpr double kTextInset = 8;
    enum class KeyboardType { standard, asciiCapable, numberPad, phonePad, emailAddress };

    explicit UITextView(Rect frame = {});

    const std::string& text() const { return content_.text(); }
    void setText(std::string text);
    const UIFont& font() const { return font_; }
    void setFont(UIFont font);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(UIColor color);
    UITextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(UITextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool secureTextEntry() const { return secureTextEntry_; }
    void setSecureTextEntry(bool secure) {
        secureTextEntry_ = secure;
        setNeedsDisplay();
    }
    // In UTF-16 units; kept inside the text.
    TextRange selectedRange() const { return content_.selectedRange(); }
    void setSelectedRange(TextRange range) { content_.setSelectedRange(range); }
    std::shared_ptr<UITextViewDelegate> textViewDelegate() const { return delegate_.lock(); }
    // The delegate also hears the scroll view's calls.
    void setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate);

    // The keyboard's keys: text replaces the selection; backspace removes the selection or the
    // character before the caret. Nothing happens while the view is not editable.
    void insertText(std::string_view text);
    void deleteBackward();
    // The other editing keys and the input method's composition, as for UITextField.
    void moveCaret(EditableText::CaretMove move, bool extend);
    void deleteForward();
    void setMarkedText(std::string_view text);
    std::optional<TextRange> markedRange() const { return content_.markedRange(); }
    // Where the caret stands, in the view's content: on the line the text before it ends on.
    Rect caretRect() const;

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The text's content height for a width: see the class comment.
    double contentHeightForWidth(double width) const;
    void layoutSubviews() override;
    void touchesEnded(const UITouch& touch) override;

protected:
    // The text wrapped within the insets, from the top of the content (a bullet per character
    // when secure), the input method's composition underlined, and the caret while edited.
    void drawContent(Canvas& canvas) const override;

private:
    void underline(Canvas& canvas, TextRange range) const;
    void change(TextRange range, std::string_view replacement);
    // Puts the composition in place and tells the delegate.
    void compose(std::string_view text);
    void updateContentSize();

    EditableText content_;
    std::weak_ptr<UITextViewDelegate> delegate_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::rgba(0, 0, 0);
    UITextAlignment textAlignment_ = UITextAlignment::left;
    bool editable_ = true;
    KeyboardType keyboardType_ = KeyboardType::standard;
    bool secureTextEntry_ = false;

protected:
    // Each backspace of an editable view, before its delegate hears of it and before anything is
    // deleted (also when there is nothing to delete), for views that must know of every one.
    virtual void willDeleteBackward() {}
};

}  // namespace quenta
