/*
 * Keeps a UTF-8 text with its selection and marked range, both counted in UTF-16 units. Edits turn
 * unit offsets into byte offsets through boundaries, change the bytes, then recount the length and
 * place the caret. clamped brings outside ranges onto whole characters before they are used. Both
 * setText and replace end the marking, while moving the caret leaves it in place.
 */
#include "Platform/UIKit/EditableText.h"

#include <algorithm>

#include "Platform/UIKit/UTF8Decoder.h"

namespace quenta {

namespace {
// Characters above 0xFFFF take a surrogate pair in UTF-16.
size_t unitsOf(char32_t character) { return character > 0xFFFF ? 2 : 1; }
}  // namespace

size_t EditableText::utf16Length(std::string_view text) {
    size_t units = 0;
    for (UTF8Decoder decoder(text); !decoder.atEnd();) units += unitsOf(decoder.next());
    return units;
}

// The byte offsets of the character boundaries at or just before and at or just after the unit
// offset (the same one unless the offset falls inside a character).
std::pair<size_t, size_t> EditableText::boundaries(size_t units) const {
    // In "a😀b" the emoji holds units 1 and 2 and bytes 1 to 4, so offset 2 gives bytes {1, 5} and
    // offset 1 gives {1, 1}.
    size_t counted = 0;
    UTF8Decoder decoder(text_);
    while (!decoder.atEnd()) {
        const size_t position = decoder.position();
        if (counted >= units) return {position, position};
        const size_t next = counted + unitsOf(decoder.next());
        if (next > units) return {position, decoder.position()};
        counted = next;
    }
    return {text_.size(), text_.size()};
}

void EditableText::setText(std::string text) {
    text_ = std::move(text);
    length_ = utf16Length(text_);
    selection_ = {length_, 0};
    marked_.reset();
}

TextRange EditableText::clamped(TextRange range) const {
    const size_t start = std::min(range.location, length_);
    // The length is cut before it is added, so a huge one cannot wrap the sum round.
    const size_t end = std::min(start + std::min(range.length, length_), length_);
    // The start rounds down and the end up: in "a😀b" the range {2, 1} becomes {1, 2}, the whole
    // emoji.
    const size_t startByte = boundaries(start).first, endByte = boundaries(end).second;
    const size_t location = utf16Length(std::string_view(text_).substr(0, startByte));
    return {location, utf16Length(std::string_view(text_).substr(startByte, endByte - startByte))};
}

void EditableText::replace(TextRange range, std::string_view replacement) {
    const TextRange safe = clamped(range);
    const size_t startByte = boundaries(safe.location).first, endByte = boundaries(safe.end()).second;
    text_.replace(startByte, endByte - startByte, replacement);
    length_ = utf16Length(text_);
    selection_ = {safe.location + utf16Length(replacement), 0};
    marked_.reset();
}

void EditableText::setMarkedText(std::string_view text) {
    // The range is taken first because replace clears the marking and moves the selection; the new
    // marking is set after it for the same reason.
    const TextRange range = clamped(insertionRange());
    replace(range, text);
    if (!text.empty()) marked_ = TextRange{range.location, utf16Length(text)};
}

void EditableText::moveCaret(CaretMove move, bool extend) {
    const TextRange selection = selection_;
    // Other edits do not update the anchor, so it is trusted only while it still lies at one end
    // of the selection; otherwise the selection's start becomes the anchor.
    if (!extend || selection.length == 0 || (anchor_ != selection.location && anchor_ != selection.end())) {
        anchor_ = selection.location;
    }
    // The moving end: the caret, or the end of an extended selection away from its anchor.
    size_t from = selection.location == anchor_ ? selection.end() : selection.location;
    if (!extend && selection.length > 0 && (move == CaretMove::left || move == CaretMove::right)) {
        from = move == CaretMove::left ? selection.location : selection.end();
        selection_ = {from, 0};
        return;
    }
    size_t to = from;
    switch (move) {
        // Clamping the unit before the caret widens it to its character, so from 3 in "a😀b" the
        // caret goes to 1, not into the pair.
        case CaretMove::left: to = from == 0 ? 0 : clamped({from - 1, 1}).location; break;
        case CaretMove::right: to = from >= length_ ? length_ : clamped({from, 1}).end(); break;
        case CaretMove::start: to = 0; break;
        case CaretMove::end: to = length_; break;
    }
    if (!extend) {
        selection_ = {to, 0};
        return;
    }
    // The moving end may cross the anchor, so the smaller of the two becomes the location.
    selection_ = to < anchor_ ? TextRange{to, anchor_ - to} : TextRange{anchor_, to - anchor_};
}

TextRange EditableText::deleteForwardRange() const {
    if (selection_.length > 0) return selection_;
    return selection_.location >= length_ ? TextRange{selection_.location, 0} : clamped({selection_.location, 1});
}

std::string EditableText::bulletsFor(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes, one for each character of valid
    // text.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    std::string shown;
    for (long i = 0; i < characters; ++i) shown += "●";
    return shown;
}

TextRange EditableText::backspaceRange() const {
    if (selection_.length > 0 || selection_.location == 0) return selection_.length > 0 ? selection_ : TextRange{};
    return clamped({selection_.location - 1, 1});
}

std::string_view EditableText::prefix(size_t units) const {
    return std::string_view(text_).substr(0, boundaries(units).second);
}

}  // namespace quenta
