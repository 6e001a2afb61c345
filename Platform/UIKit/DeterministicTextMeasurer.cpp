/*
 * Measures text and finds caret positions by arithmetic on the font's point size and line height.
 * Both go through layOut, which decodes the UTF-8 text, gathers narrow letters into words and
 * feeds words, wide characters, spaces and newlines to a LineFiller. The filler tracks the line
 * being filled and the widest finished one. The caret's place is worked out before the piece it
 * belongs to is added, because adding moves the filler on.
 */
#include "Platform/UIKit/DeterministicTextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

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
        // The run starts a new line only if this one holds something; otherwise an empty line
        // would be left above it.
        if (hasContent_) endLine();
        pendingSpace_ = 0;
        if (total <= maxWidth_) return place(total);
        // With a width of 50 and letters 10 wide, 5 fit a line, so 12 letters fill lines of 5, 5
        // and 2. At least one goes on each line, so a width of 0 still makes progress.
        const double perLine = std::max(1.0, std::floor(maxWidth_ / width));
        for (; count > perLine && !full(); count -= perLine) {
            place(perLine * width);
            endLine();
        }
        // The last part stays on an open line, so what follows can share it.
        place(count * width);
    }

    // Where the run's character at `index` stands once a run of `count` characters of `width`
    // each is added: its x and its line (as addUnbreakable places it).
    std::pair<double, double> spotInRun(double count, double width, double index) const {
        // The tests must match those of addUnbreakable, or the caret would part from the text.
        const double total = count * width;
        if (content_ + pendingSpace_ + total <= maxWidth_) return {content_ + pendingSpace_ + index * width, lines_};
        const double line = lines_ + (hasContent_ ? 1 : 0);
        if (total <= maxWidth_) return {index * width, line};
        const double perLine = std::max(1.0, std::floor(maxWidth_ / width));
        // In the case of 12 letters at 5 a line, index 7 has one full line before it and stands at
        // x = 20 on the next.
        const double before = std::floor(index / perLine);
        return {(index - before * perLine) * width, line + before};
    }
    // Where what is added next would start on the current line: its x and the line.
    std::pair<double, double> end() const { return {content_ + pendingSpace_, lines_}; }

    void endLine() {
        // A line past the limit is not shown, so it must not widen the result.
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
    // Spaces wait here until something is placed after them, and are dropped when the line ends
    // first.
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

double DeterministicTextMeasurer::lineHeight(const UIFont& font) const { return font.lineHeight(); }

namespace {
struct Laid {
    Size size;
    Point caret;
};

// Lays the text out in lines no wider than the constraint, keeping as many as fit its height, and
// finds where a caret before the byte at `caretOffset` stands.
Laid layOut(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode, size_t caretOffset,
            double height) {
    const double size = font.pointSize();
    const double maxWidth = constraint.width > 0 ? constraint.width : 0;
    // A height of 60 with lines of 24 gives 2 lines; a height too small for one line still gives
    // 1.
    const double maxLines = height > 0 && constraint.height >= height ? std::floor(constraint.height / height) : 1;
    LineFiller filler(maxWidth, height > 0 ? maxLines : 1);
    std::optional<std::pair<double, double>> caret;
    const auto markAt = [&](size_t start, std::pair<double, double> spot) {
        // The first character starting at or after the offset decides; later ones leave the caret
        // alone.
        if (!caret && start >= caretOffset) caret = spot;
    };
    UTF8Decoder decoder(text);
    while (!decoder.atEnd() && !filler.full()) {
        const size_t start = decoder.position();
        const char32_t character = decoder.next();
        if (character == '\n') {
            markAt(start, filler.end());
            filler.endLine();
        } else if (character == ' ') {
            markAt(start, filler.end());
            filler.addSpace(size / 2);
        } else if (DeterministicTextMeasurer::isWide(character)) {
            markAt(start, filler.spotInRun(1, size, 0));
            filler.addUnbreakable(1, size);
        } else {
            double letters = 1;
            // The caret's index within the word, or -1 while the letters read so far start before
            // the offset.
            double caretIndex = start >= caretOffset ? 0 : -1;
            // With characterWrap the run stays at one letter, so a line may break before each.
            while (mode != UILineBreakMode::characterWrap && !decoder.atEnd()) {
                // Reads ahead on a copy, so a space, newline or wide character that ends the word
                // is left for the outer loop.
                UTF8Decoder ahead = decoder;
                const size_t next = ahead.position();
                if (!isNarrowLetter(ahead.next())) break;
                decoder = ahead;
                if (caretIndex < 0 && next >= caretOffset) caretIndex = letters;
                ++letters;
            }
            // This waits for the whole word, since its length decides whether it moves to the next
            // line.
            if (caretIndex >= 0 && !caret) caret = filler.spotInRun(letters, size / 2, caretIndex);
            filler.addUnbreakable(letters, size / 2);
        }
    }
    // An offset at the end of the text matches no character. Its caret must be taken before the
    // endLine below, which would put it on the next line.
    if (!caret) caret = filler.end();
    // Counts the open last line, even an empty one: "a\n" is two lines high.
    if (!filler.full()) filler.endLine();
    return {{filler.widest(), filler.lines() * height}, {caret->first, caret->second * height}};
}
}  // namespace

Size DeterministicTextMeasurer::measure(std::string_view text, const UIFont& font, Size constraint,
                                        UILineBreakMode mode) const {
    // Without this, empty text would measure one line high.
    if (text.empty()) return {};
    return layOut(text, font, constraint, mode, text.size(), lineHeight(font)).size;
}

Point DeterministicTextMeasurer::caretPosition(std::string_view text, const UIFont& font, double width,
                                               UILineBreakMode mode, size_t offset) const {
    // The height is practically unlimited, so the caret is found on whichever line it falls.
    return layOut(text, font, {width, std::numeric_limits<double>::max()}, mode, offset, lineHeight(font)).caret;
}

}  // namespace quenta
