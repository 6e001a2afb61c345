#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Platform/UIKit/EditableText.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UITextAlignment.h"
#include "Platform/UIKit/UITextFieldDelegate.h"

namespace quenta {

// A one-line text input. A tap makes it first responder (the keyboard opens); typing goes through
// insertText and deleteBackward, as the keyboard sends them, asking the delegate before each
// change and sending editingChanged after it. Setting the text in code asks and sends nothing.
// The public fields describe how the field looks and which keyboard it asks for.
class UITextField : public UIControl {
public:
    enum class BorderStyle { none, line, bezel, roundedRect };
    enum class ViewMode { never, whileEditing, unlessEditing, always };
    enum class KeyboardType { standard, asciiCapable, numberPad, phonePad, emailAddress };
    enum class AutocapitalizationType { none, words, sentences, allCharacters };
    enum class AutocorrectionType { standard, no, yes };
    enum class VerticalAlignment { center, top, bottom, fill };
    enum class ReturnKeyType { standard, go, search, done };

    // Where the text stands inside a drawn border.
    static constexpr double kTextInset = 7;
    static constexpr double kRoundedCornerRadius = 6;

    using UIControl::UIControl;

    const std::string& text() const { return editable_.text(); }
    void setText(std::string text);
    // In UTF-16 units; kept inside the text.
    TextRange selectedRange() const { return editable_.selectedRange(); }
    void setSelectedRange(TextRange range) { editable_.setSelectedRange(range); }
    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // The keyboard's keys: text replaces the selection; backspace removes the selection or the
    // character before the caret; return asks the delegate.
    void insertText(std::string_view text);
    void deleteBackward();
    void returnKeyPressed();
    // The clear button: empties the text (sending editingChanged) unless the delegate refuses.
    void clearButtonPressed();

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditing() const { return isFirstResponder(); }

    std::string placeholder;
    bool secureTextEntry = false;
    UIFont font = UIFont::systemFontOfSize(17);
    UIColor textColor = UIColor::rgba(0, 0, 0);
    UITextAlignment textAlignment = UITextAlignment::left;
    BorderStyle borderStyle = BorderStyle::none;
    ViewMode clearButtonMode = ViewMode::never;
    KeyboardType keyboardType = KeyboardType::standard;
    AutocapitalizationType autocapitalizationType = AutocapitalizationType::sentences;
    AutocorrectionType autocorrectionType = AutocorrectionType::standard;
    VerticalAlignment contentVerticalAlignment = VerticalAlignment::center;
    ReturnKeyType returnKeyType = ReturnKeyType::standard;
    // The return key is enabled only while there is text.
    bool enablesReturnKeyAutomatically = false;

protected:
    void endTracking(const UITouch& touch) override;
    // The border (a rounded one over white), then the text (a bullet per character when secure)
    // or the placeholder in grey, one line placed by contentVerticalAlignment.
    void drawContent(Canvas& canvas) const override;

private:
    void change(TextRange range, std::string_view replacement);

    EditableText editable_;
    std::weak_ptr<UITextFieldDelegate> delegate_;
};

}  // namespace quenta
