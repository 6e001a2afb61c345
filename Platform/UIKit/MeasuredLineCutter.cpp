/*
 * Finds where lines of a text end by guessing from summed character widths and correcting the
 * guess with measures of the actual run. next() answers a line from the current position without
 * moving it, so it can be asked again with another width; take() then moves the position past the
 * line answered last. Positions are character indexes, which offsets_ turns into byte offsets.
 */
#include "Platform/UIKit/MeasuredLineCutter.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "Platform/UIKit/UTF8Decoder.h"

namespace quenta {

namespace {

using CharacterWidths = std::unordered_map<char32_t, double>;

// The widths of the characters met so far in a measurer's font.
CharacterWidths& characterWidthsOf(const TextMeasurer& measurer, const UIFont& font) {
    using Key = std::tuple<const TextMeasurer*, std::string, double, UIFont::Weight>;
    // Being thread_local spares a lock, and std::map keeps the references handed out valid while
    // other fonts are added.
    thread_local std::map<Key, CharacterWidths> byFont;
    return byFont[Key{&measurer, font.family(), font.pointSize(), font.weight()}];
}

}  // namespace

MeasuredLineCutter::MeasuredLineCutter(const TextMeasurer& measurer, std::string_view text, const UIFont& font,
                                       double lineWidth)
    : measurer_(measurer), text_(text), font_(font), lineWidth_(lineWidth), offsets_(UTF8Decoder::characterOffsets(text)),
      count_(offsets_.size() - 1), widths_(characterWidthsOf(measurer, font)) {}

double MeasuredLineCutter::characterWidth(size_t index) const {
    const std::string_view character = text_.substr(offsets_[index], offsets_[index + 1] - offsets_[index]);
    const char32_t code = UTF8Decoder(character).next();
    const auto found = widths_.find(code);
    if (found != widths_.end()) return found->second;
    // Measured before a visible mark, so that a space counts too.
    constexpr const char* kMark = "|";
    const auto measure = [this](std::string_view text) {
        return measurer_.measure(text, font_, {1e6, 1e6}, UILineBreakMode::clip).width;
    };
    // The mark's own width is taken off again: if "a|" measures 11 and "|" measures 4, the
    // character counts as 7.
    const double width = measure(std::string(character) + kMark) - measure(kMark);
    widths_.emplace(code, width);
    return width;
}

double MeasuredLineCutter::measure(size_t from, size_t to) const {
    const std::string_view run = text_.substr(offsets_[from], offsets_[to] - offsets_[from]);
    // The extra 1000 lets a run somewhat over the line width be measured on one line instead of
    // being wrapped.
    return measurer_.measure(run, font_, {lineWidth_ + 1000, 5000}, UILineBreakMode::wordWrap).width;
}

size_t MeasuredLineCutter::estimateReach(double available) const {
    double sum = 0;
    for (size_t b = position_; b < count_; ++b) {
        sum += characterWidth(b);
        // With widths of 10 and 25 available, the sums 10, 20, 30 stop at the third character.
        if (sum >= available) return b;
    }
    return count_;
}

LineCutter::Line MeasuredLineCutter::next(double available) {
    const size_t a = position_;
    const size_t end = count_;
    const auto answer = [this](Line::Kind kind, size_t after, double width) {
        answered_ = after;
        return Line{kind, offsets_[after], width};
    };
    // b: the first character with which the line from a reaches the width.
    size_t b = estimateReach(available);
    // The estimate may be end itself, so the measured run is kept within the text.
    double reach = measure(a, std::min(b + 1, end));
    if (b == end) {
        if (reach < available) return answer(Line::rest, end, reach);
        // The widths promised that the rest fits but the measure disagrees, so the search goes on
        // from the last character.
        b = end - 1;
    }
    while (reach < available && b + 1 < end) reach = measure(a, ++b + 1);
    if (reach < available) return answer(Line::rest, end, reach);
    // Measures need not grow with each character: step back until the line stays below the width.
    double before = b > a ? measure(a, b) : 0;
    while (b > a && before >= available) {
        reach = before;
        --b;
        before = b > a ? measure(a, b) : 0;
    }
    // The character at b would reach the width, so the line ends before it; a line exactly as wide
    // as `available` does not fit.
    if (a < b) return answer(Line::cut, b, before);
    // Even the first character alone reaches the width; it is still answered as a line, so that
    // take() can move on.
    return answer(Line::tooWide, a + 1, reach);
}

void MeasuredLineCutter::take() { position_ = answered_; }

}  // namespace quenta
