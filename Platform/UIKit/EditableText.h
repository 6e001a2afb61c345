#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "Platform/UIKit/TextRange.h"

namespace quenta {

// The text of a text input with its selection (a caret when empty), in UTF-16 units over UTF-8
// text. Ranges are kept inside the text and never split a character (a range reaching into one
// takes it whole); invalid UTF-8 bytes count as one unit each.
class EditableText {
public:
    const std::string& text() const { return text_; }
    size_t length() const { return length_; }
    // Replaces the whole text; the caret goes to its end.
    void setText(std::string text);

    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range) { selection_ = clamped(range); }
    TextRange clamped(TextRange range) const;

    // Puts the replacement in place of the range; the caret goes just after it.
    void replace(TextRange range, std::string_view replacement);
    // What a backspace removes: the selection, else the character before the caret (empty at the start).
    TextRange backspaceRange() const;
    // The text up to the unit offset (the end of the character holding it).
    std::string_view prefix(size_t units) const;
    // The text as a secure entry shows it: a bullet for each character.
    std::string bullets() const;

    static size_t utf16Length(std::string_view text);

private:
    std::pair<size_t, size_t> boundaries(size_t units) const;

    std::string text_;
    size_t length_ = 0;
    TextRange selection_;
};

}  // namespace quenta
