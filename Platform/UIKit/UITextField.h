#pragma once

#include <memory>
#include <optional>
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
// While it is edited it draws a caret at the insertion point (or the selection), underlines the
// text an input method is composing, and scrolls text wider than the field to keep the caret in
// view. The public fields describe how the field looks and which keyboard it asks for.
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
    // The other editing keys of a desktop keyboard: the caret keys (with shift, `extend` the
    // selection) and delete, which removes the selection or the character after the caret.
    void moveCaret(EditableText::CaretMove move, bool extend);
    void deleteForward();
    // The input method's composition: shown in place of the selection, underlined, until text is
    // inserted in its place or an empty composition ends it. It asks the delegate nothing and
    // sends no event until committed.
    void setMarkedText(std::string_view text);
    std::optional<TextRange> markedRange() const { return editable_.markedRange(); }
    // Where the caret stands (or the selection ends), in the field's coordinates.
    Rect caretRect() const;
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
    // The one line as the field shows it while edited: where the text starts (scrolled to keep
    // the caret in the field), the line's top and height, and the x of a unit offset.
    struct Line {
        std::string shown;
        double x = 0;
        double y = 0;
        double height = 0;
        double width = 0;  // of the area the text shows in
        double xOf(const UITextField& field, size_t units) const;
    };
    Line editingLine() const;
    // The text being edited: the selection behind it, the composition underlined, the caret.
    void drawEditedText(Canvas& canvas) const;
    // The shown text (bullets when secure) up to a unit offset of the text.
    std::string shownPrefix(size_t units) const;
    void change(TextRange range, std::string_view replacement);

    EditableText editable_;
    std::weak_ptr<UITextFieldDelegate> delegate_;
};

}  // namespace quenta
