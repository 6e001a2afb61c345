/*
 * Edits, lays out and draws one line of text. Typed and deleted text goes through change(), which
 * asks the delegate, replaces the range and then sends editingChanged, while setText, caret moves
 * and compositions go straight to the shared EditableText. Becoming and resigning first responder
 * bracket the editing and keep the keyboard and delegate informed. While focused text is shown,
 * drawing and caret placement both start from editingLine(), so glyphs, selection, underline and
 * caret share one scrolled origin.
 */
#include "Platform/UIKit/UITextField.h"

#include <algorithm>
#include <limits>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/TextCaret.h"
#include "Platform/UIKit/UIKeyboard.h"

namespace quenta {

namespace {
constexpr double kCaretWidth = 2;
const UIColor kCaretColor = UIColor::rgba(0.26, 0.45, 0.95);
const UIColor kSelectionColor = UIColor::rgba(0.72, 0.83, 1.0);

double widthOf(std::string_view text, const UIFont& font) {
    constexpr double kUnbounded = std::numeric_limits<double>::max();
    return TextMeasurer::current().measure(text, font, {kUnbounded, kUnbounded}, UILineBreakMode::clip).width;
}
}  // namespace

void UITextField::setText(std::string text) {
    editable_.setText(std::move(text));
    setNeedsDisplay();
}

void UITextField::insertText(std::string_view text) {
    const bool composing = editable_.markedRange().has_value();
    change(editable_.insertionRange(), text);
    // A commit the delegate refuses takes the composition away with it.
    if (composing && editable_.markedRange()) setMarkedText({});
}

void UITextField::setMarkedText(std::string_view text) {
    editable_.setMarkedText(text);
    TextCaret::restart();
    setNeedsDisplay();
}

void UITextField::moveCaret(EditableText::CaretMove move, bool extend) {
    editable_.moveCaret(move, extend);
    TextCaret::restart();
    setNeedsDisplay();
}

void UITextField::deleteForward() {
    const TextRange range = editable_.deleteForwardRange();
    if (range.length > 0) change(range, {});
}

// The delegate hears of the key even when the range is empty, but change() runs only if there is
// something to remove. Should the delegate alter the text in that call, change() clamps the range
// to what is left.
void UITextField::deleteBackward() {
    const TextRange range = editable_.backspaceRange();
    if (auto delegate = delegate_.lock()) delegate->textFieldWillDeleteBackward(*this, range);
    if (range.length > 0) change(range, {});
}

void UITextField::returnKeyPressed() {
    if (auto delegate = delegate_.lock()) delegate->textFieldShouldReturn(*this);
}

void UITextField::clearButtonPressed() {
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldClear(*this)) return;
    // setText sends no event itself, so the one below tells listeners about the emptied text.
    setText({});
    sendActionsForControlEvents(editingChanged);
}

void UITextField::change(TextRange range, std::string_view replacement) {
    const TextRange safe = editable_.clamped(range);
    if (auto delegate = delegate_.lock(); delegate && !delegate->shouldChangeCharactersInRange(*this, safe, replacement)) {
        return;
    }
    editable_.replace(safe, replacement);
    TextCaret::restart();
    setNeedsDisplay();
    sendActionsForControlEvents(editingChanged);
}

bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this)) return false;
    // The lambda names the base class's version because a plain call would enter this override
    // again and ask the delegate a second time. A false result leaves before any report that
    // editing began.
    if (!UIKeyboard::shared().showForTextInput([this] { return UIControl::becomeFirstResponder(); })) return false;
    TextCaret::restart();
    setNeedsDisplay();
    if (auto delegate = delegate_.lock()) delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(editingDidBegin);
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldEndEditing(*this)) return false;
    // Focus goes first, then the composition, then the reports, so the delegate's end call finds
    // the field without half-composed text.
    UIControl::resignFirstResponder();
    if (editable_.markedRange()) editable_.setMarkedText({});  // an unfinished composition goes
    setNeedsDisplay();
    UIKeyboard::shared().textInputDidResign();
    if (auto delegate = delegate_.lock()) delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(editingDidEnd);
    return true;
}

void UITextField::endTracking(const UITouch& touch) {
    if (touchIsInside(touch)) becomeFirstResponder();
}

// Turns the prefix itself into bullets, so that in a secure field offsets are measured on the same
// glyphs that are drawn.
std::string UITextField::shownPrefix(size_t units) const {
    const std::string_view prefix = editable_.prefix(units);
    return secureTextEntry ? EditableText::bulletsFor(prefix) : std::string(prefix);
}

double UITextField::Line::xOf(const UITextField& field, size_t units) const {
    return x + widthOf(field.shownPrefix(units), field.font);
}

UITextField::Line UITextField::editingLine() const {
    const Rect box = bounds();
    const double inset = borderStyle == BorderStyle::none ? 0 : kTextInset;
    Line line;
    line.shown = secureTextEntry ? editable_.bullets() : text();
    line.height = TextMeasurer::current().lineHeight(font);
    line.y = box.minY();
    if (contentVerticalAlignment == VerticalAlignment::center) line.y += (box.size.height - line.height) / 2;
    if (contentVerticalAlignment == VerticalAlignment::bottom) line.y += box.size.height - line.height;
    line.width = std::max(0.0, box.size.width - 2 * inset);
    line.x = box.minX() + inset;
    const double textWidth = widthOf(line.shown, font);
    // The caret's 2 points count as part of the line. In a bordered field 200 wide, 186 remain
    // between the insets; a text of 100 fits, and starts at 7 + 43 = 50 when centred or at 7 + 186
    // - 100 - 2 = 77 when right-aligned, leaving room for the caret after it.
    if (textWidth + kCaretWidth <= line.width) {
        if (textAlignment == UITextAlignment::center) line.x += (line.width - textWidth) / 2;
        if (textAlignment == UITextAlignment::right) line.x += line.width - textWidth - kCaretWidth;
        return line;
    }
    // Wider than the field: scrolled just enough to show the caret at the right edge.
    const double caretX = widthOf(shownPrefix(editable_.selectedRange().end()), font);
    // With 186 available and the caret at 300, the line moves left by 300 + 2 - 186 = 116, from 7
    // to -109, which puts the caret at 191 to 193, flush with the right inset. A caret near the
    // start gives a negative difference, and max keeps the line unscrolled.
    line.x -= std::max(0.0, caretX + kCaretWidth - line.width);
    return line;
}

Rect UITextField::caretRect() const {
    const Line line = editingLine();
    return {{line.xOf(*this, editable_.selectedRange().end()), line.y}, {kCaretWidth, line.height}};
}

void UITextField::drawContent(Canvas& canvas) const {
    const Rect box = bounds();
    if (borderStyle == BorderStyle::roundedRect) canvas.fillRoundedRect(box, kRoundedCornerRadius, UIColor::white(1));
    if (borderStyle != BorderStyle::none) {
        canvas.strokeRoundedRect(box, borderStyle == BorderStyle::roundedRect ? kRoundedCornerRadius : 0, 1, UIColor::white(0.6));
    }
    const bool placeholderShown = text().empty();
    const double inset = borderStyle == BorderStyle::none ? 0 : kTextInset;
    const double lineHeight = TextMeasurer::current().lineHeight(font);
    // Text under edit needs the scrolled line. Past this point the field is either unfocused, with
    // long text truncated at the tail, or empty, showing its placeholder.
    if (isFirstResponder() && !placeholderShown) return drawEditedText(canvas);
    const std::string shown = placeholderShown ? placeholder : secureTextEntry ? editable_.bullets() : text();
    double y = box.minY();
    if (contentVerticalAlignment == VerticalAlignment::center) y += (box.size.height - lineHeight) / 2;
    if (contentVerticalAlignment == VerticalAlignment::bottom) y += box.size.height - lineHeight;
    const TextStyle style{font, placeholderShown ? UIColor::white(0.7) : textColor, textAlignment,
                          UILineBreakMode::tailTruncation};
    if (!shown.empty()) {
        canvas.drawText(shown, style, {{box.minX() + inset, y}, {std::max(0.0, box.size.width - 2 * inset), lineHeight}});
    }
    // Reached with focus only when the text is empty, so this is the caret drawn over the
    // placeholder.
    if (isFirstResponder() && TextCaret::isOn()) canvas.fillRoundedRect(caretRect(), 0, kCaretColor);
}

void UITextField::drawEditedText(Canvas& canvas) const {
    const Line line = editingLine();
    const TextRange selection = editable_.selectedRange();
    canvas.save();
    // Text scrolled left of the field would otherwise draw outside it. The save and restore
    // confine the clip to this method.
    canvas.clipToRoundedRect({{bounds().minX(), line.y}, {bounds().size.width, line.height}}, 0);
    if (selection.length > 0) {
        const double from = line.xOf(*this, selection.location);
        canvas.fillRoundedRect({{from, line.y}, {line.xOf(*this, selection.end()) - from, line.height}}, 0, kSelectionColor);
    }
    // Left-aligned whatever textAlignment says, because line.x already holds the alignment and the
    // scroll.
    const TextStyle style{font, textColor, UITextAlignment::left, UILineBreakMode::clip};
    canvas.drawText(line.shown, style, {{line.x, line.y}, {widthOf(line.shown, font) + 1, line.height}});
    if (const auto marked = editable_.markedRange()) {
        const double from = line.xOf(*this, marked->location);
        canvas.fillRoundedRect({{from, line.y + line.height - 1}, {line.xOf(*this, marked->end()) - from, 1}}, 0, textColor);
    }
    if (selection.length == 0 && TextCaret::isOn()) canvas.fillRoundedRect(caretRect(), 0, kCaretColor);
    canvas.restore();
}

}  // namespace quenta
