#include "Platform/UIKit/EditableText.h"

#include <algorithm>

#include "Platform/UIKit/UTF8Decoder.h"

namespace quenta {

namespace {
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
}

TextRange EditableText::clamped(TextRange range) const {
    const size_t start = std::min(range.location, length_);
    const size_t end = std::min(start + std::min(range.length, length_), length_);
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
}

std::string EditableText::bullets() const {
    const auto characters = std::count_if(text_.begin(), text_.end(), [](char c) { return (c & 0xC0) != 0x80; });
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
