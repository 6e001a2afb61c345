#include "Platform/UIKit/DeterministicTextMeasurer.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UTF8Decoder.h"

namespace quenta {

namespace {
// Lines filled greedily; only the first `maxLines` count towards the size.
class LineFiller {
public:
    LineFiller(double maxWidth, double maxLines) : maxWidth_(maxWidth), maxLines_(maxLines) {}

    bool full() const { return lines_ >= maxLines_; }
    double lines() const { return std::min(lines_, maxLines_); }
    double widest() const { return widest_; }

    void addSpace(double width) { pendingSpace_ += width; }

    // A run of `count` characters of `width` each that may only be broken where it is too wide
    // for a line of its own.
    void addUnbreakable(double count, double width) {
        const double total = count * width;
        if (content_ + pendingSpace_ + total <= maxWidth_) return place(total);
        if (hasContent_) endLine();
        pendingSpace_ = 0;
        if (total <= maxWidth_) return place(total);
        const double perLine = std::max(1.0, std::floor(maxWidth_ / width));
        for (; count > perLine && !full(); count -= perLine) {
            place(perLine * width);
            endLine();
        }
        place(count * width);
    }

    void endLine() {
        if (!full()) widest_ = std::max(widest_, content_);
        ++lines_;
        content_ = 0;
        pendingSpace_ = 0;
        hasContent_ = false;
    }

private:
    void place(double width) {
        content_ += pendingSpace_ + width;
        pendingSpace_ = 0;
        hasContent_ = true;
    }

    double maxWidth_;
    double maxLines_;
    double lines_ = 0;
    double widest_ = 0;
    double content_ = 0;
    double pendingSpace_ = 0;
    bool hasContent_ = false;
};

bool isNarrowLetter(char32_t character) {
    return character != ' ' && character != '\n' && !DeterministicTextMeasurer::isWide(character);
}
}  // namespace

bool DeterministicTextMeasurer::isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

double DeterministicTextMeasurer::lineHeight(const UIFont& font) const { return std::round(1.2 * font.pointSize()); }

Size DeterministicTextMeasurer::measure(std::string_view text, const UIFont& font, Size constraint,
                                        UILineBreakMode mode) const {
    if (text.empty()) return {};
    const double size = font.pointSize();
    const double height = lineHeight(font);
    const double maxWidth = constraint.width > 0 ? constraint.width : 0;
    const double maxLines = height > 0 && constraint.height >= height ? std::floor(constraint.height / height) : 1;
    LineFiller filler(maxWidth, height > 0 ? maxLines : 1);
    UTF8Decoder decoder(text);
    while (!decoder.atEnd() && !filler.full()) {
        const char32_t character = decoder.next();
        if (character == '\n') {
            filler.endLine();
        } else if (character == ' ') {
            filler.addSpace(size / 2);
        } else if (isWide(character)) {
            filler.addUnbreakable(1, size);
        } else {
            double letters = 1;
            while (mode != UILineBreakMode::characterWrap && !decoder.atEnd()) {
                UTF8Decoder ahead = decoder;
                if (!isNarrowLetter(ahead.next())) break;
                decoder = ahead;
                ++letters;
            }
            filler.addUnbreakable(letters, size / 2);
        }
    }
    if (!filler.full()) filler.endLine();
    return {filler.widest(), filler.lines() * height};
}

}  // namespace quenta
