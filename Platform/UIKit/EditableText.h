#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/UIKit/TextRange.h"

namespace quenta {

// The text of a text input with its selection (a caret when empty) and the text an input method
// is composing (marked: part of the text until committed or replaced), in UTF-16 units over UTF-8
// text. Ranges are kept inside the text and never split a character (a range reaching into one
// takes it whole); invalid UTF-8 bytes count as one unit each.
class EditableText {
public:
    // Where an editing key moves the caret.
    enum class CaretMove { left, right, start, end };

    const std::string& text() const { return text_; }
    size_t length() const { return length_; }
    // Replaces the whole text; the caret goes to its end.
    void setText(std::string text);

    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range) { selection_ = clamped(range); }
    TextRange clamped(TextRange range) const;

    // Puts the replacement in place of the range; the caret goes just after it. Ends any marking.
    void replace(TextRange range, std::string_view replacement);

    // The composed text in place of the marked text, else of the selection, marked, with the
    // caret after it; an empty one ends the marking.
    void setMarkedText(std::string_view text);
    std::optional<TextRange> markedRange() const { return marked_; }
    // Where typed text goes: the marked text while there is some, else the selection.
    TextRange insertionRange() const { return marked_.value_or(selection_); }

    // Moves the caret a character or to an end; `extend` moves only the selection's moving end
    // (the other one stays anchored). Without it a selection collapses to its side first.
    void moveCaret(CaretMove move, bool extend);
    // What the delete key removes: the selection, else the character after the caret.
    TextRange deleteForwardRange() const;
    // What a backspace removes: the selection, else the character before the caret (empty at the start).
    TextRange backspaceRange() const;
    // The text up to the unit offset (the end of the character holding it).
    std::string_view prefix(size_t units) const;
    // The text as a secure entry shows it: a bullet for each character.
    std::string bullets() const { return bulletsFor(text_); }
    static std::string bulletsFor(std::string_view text);

    static size_t utf16Length(std::string_view text);

private:
    std::pair<size_t, size_t> boundaries(size_t units) const;

    std::string text_;
    size_t length_ = 0;
    TextRange selection_;
    size_t anchor_ = 0;  // the fixed end of an extended selection
    std::optional<TextRange> marked_;
};

}  // namespace quenta
