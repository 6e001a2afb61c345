#include "iPhone/UI/Chat/HVHypertext.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UTF8Decoder.h"
#include "iPhone/UI/Chat/HypertextTokens.h"

namespace quenta {
namespace {

// The width of single characters in a font, measured once per character: an estimate of where a
// run reaches the width, which the layout then checks with real measures of the run.
class CharacterWidths {
public:
    CharacterWidths(const TextMeasurer& measurer, const UIFont& font) : measurer_(measurer), font_(font) {
        auto& byFont = cache();
        const Key key{&measurer, font.family(), font.pointSize(), font.weight()};
        widths_ = &byFont[key];
    }

    // A character's advance: measured before a visible mark, so that a space counts too.
    double of(std::string_view character) {
        const char32_t code = UTF8Decoder(character).next();
        const auto found = widths_->find(code);
        if (found != widths_->end()) return found->second;
        const double width = measure(std::string(character) + kMark) - measure(kMark);
        widths_->emplace(code, width);
        return width;
    }

private:
    using Key = std::tuple<const TextMeasurer*, std::string, double, UIFont::Weight>;
    using Widths = std::unordered_map<char32_t, double>;
    static std::map<Key, Widths>& cache() {
        thread_local std::map<Key, Widths> widths;
        return widths;
    }

    static constexpr const char* kMark = "|";

    double measure(std::string_view text) const { return measurer_.measure(text, font_, {1e6, 1e6}, UILineBreakMode::clip).width; }

    const TextMeasurer& measurer_;
    const UIFont& font_;
    Widths* widths_ = nullptr;
};

}  // namespace

class HVHypertext::Layout {
public:
    Layout(HVHypertext& owner, double width)
        : owner_(owner),
          width_(width),
          measurer_(TextMeasurer::current()),
          fontLineHeight_(measurer_.lineHeight(owner.font_)),
          widths_(measurer_, owner.font_) {}

    void add(const HVHypertextItem& item) {
        switch (item.type) {
        case HVHypertextItem::kText:
        case HVHypertextItem::kLink:
            addRuns(item);
            break;
        case HVHypertextItem::kPlace:
            addPlace(item);
            break;
        case HVHypertextItem::kFace:
            addFace(item);
            break;
        default:
            break;
        }
    }

    void finish() {
        size_.width = std::max(size_.width, x_) + kTrailingWidth;
        for (auto& piece : pieces_) {
            if (piece.type == HVHypertextItem::kLink || piece.type == HVHypertextItem::kPlace) piece.color = linkColor();
            if (piece.type == HVHypertextItem::kText) piece.color = owner_.textColor_;
        }
        owner_.pieces_ = std::move(pieces_);
        owner_.curSize_ = size_;
    }

private:
    void newLine() {
        size_.width = std::max(size_.width, x_);
        x_ = 0;
        y_ = size_.height;
    }

    void addFace(const HVHypertextItem& item) {
        if (width_ < x_ + kFaceSize) newLine();
        const double side = owner_.lineHeight_ < 18 ? owner_.lineHeight_ : kFaceSize;
        HVHypertextFormatItem piece(item);
        piece.rect = {x_, y_, side, side};
        pieces_.push_back(std::move(piece));
        size_.height = std::max(size_.height, y_ + side);
        x_ += kFaceSize;
    }

    void addPlace(const HVHypertextItem& item) {
        if (width_ < x_ + kPinWidth) newLine();
        HVHypertextFormatItem pin(item);
        pin.type = HVHypertextItem::kPin;
        pin.image = UIImage::imageNamed(kPinImage);
        pin.rect = {x_, y_, kPinWidth, kPinHeight};
        pieces_.push_back(std::move(pin));
        size_.height = std::max(size_.height, y_ + kPinHeight);
        x_ += kPinWidth;
        addRuns(item);
    }

    double measure(std::string_view run) const {
        return measurer_.measure(run, owner_.font_, {width_ + 1000, 5000}, UILineBreakMode::wordWrap).width;
    }

    void addPiece(const HVHypertextItem& item, std::string_view run, double runWidth) {
        HVHypertextFormatItem piece(item);
        piece.text = std::string(run);
        piece.font = owner_.font_;
        piece.rect = {x_, y_ + owner_.lineHeight_ - fontLineHeight_, runWidth, fontLineHeight_};
        pieces_.push_back(std::move(piece));
        size_.height = std::max(size_.height, y_ + owner_.lineHeight_);
        x_ += runWidth;
    }

    // The text of the item cut into runs that fit the width, a line break ending its line.
    void addRuns(const HVHypertextItem& item) {
        const std::string_view text = item.text;
        const std::vector<size_t> offsets = HypertextTokens::characterOffsets(text);
        const size_t count = offsets.size() - 1;
        const auto run = [&](size_t from, size_t to) { return text.substr(offsets[from], offsets[to] - offsets[from]); };
        for (size_t a = 0;; ) {
            size_t end = a;
            while (end < count && text[offsets[end]] != '\n') ++end;
            const bool lineBreak = end < count;
            const auto [start, width] = cutLines(item, run, a, end);
            // What is left before a break (possibly nothing) ends its line.
            if (lineBreak || start < end) addPiece(item, run(start, end), width);
            if (!lineBreak) return;
            newLine();
            a = end + 1;
        }
    }

    // Lays out the lines that the characters [a, end) fill while they reach the width; answers
    // where the rest, which fits the current line, begins and its width.
    template <typename Run>
    std::pair<size_t, double> cutLines(const HVHypertextItem& item, const Run& run, size_t a, size_t end) {
        while (a < end) {
            const double available = width_ - x_;
            // b: the first character with which the run from a reaches the width, first estimated
            // from the widths of single characters, then checked with measures of the run.
            size_t b = estimateReach(run, a, end, available);
            double reach = measure(run(a, std::min(b + 1, end)));
            if (b == end) {
                if (reach < available) return {a, reach};
                b = end - 1;
            }
            while (reach < available && b + 1 < end) reach = measure(run(a, ++b + 1));
            if (reach < available) return {a, reach};
            double before = b > a ? measure(run(a, b)) : 0;
            while (b > a && before >= available) {
                reach = before;
                --b;
                before = b > a ? measure(run(a, b)) : 0;
            }
            if (a < b) {
                addPiece(item, run(a, b), before);
                a = b;
                newLine();
            } else if (x_ == 0) {
                addPiece(item, run(a, a + 1), reach);
                ++a;
                newLine();
            } else {
                newLine();
            }
        }
        return {end, 0};
    }

    // The first character of [a, end) with which the summed character widths reach `available`;
    // end when they never do.
    template <typename Run>
    size_t estimateReach(const Run& run, size_t a, size_t end, double available) {
        double sum = 0;
        for (size_t b = a; b < end; ++b) {
            sum += widths_.of(run(b, b + 1));
            if (sum >= available) return b;
        }
        return end;
    }

    HVHypertext& owner_;
    const double width_;
    const TextMeasurer& measurer_;
    const double fontLineHeight_;
    CharacterWidths widths_;
    std::vector<HVHypertextFormatItem> pieces_;
    Size size_;
    double x_ = 0;
    double y_ = 0;
};

HVHypertext::HVHypertext(std::optional<std::string> text) { setText(std::move(text)); }

HVHypertext::HVHypertext(std::optional<std::string> text, double maxWidth) : HVHypertext(std::move(text)) {
    wrapHypertextWithWidth(maxWidth);
}

void HVHypertext::setText(std::optional<std::string> text) {
    if (items_ && text == text_) return;
    text_ = std::move(text);
    items_.reset();
    if (text_) items_ = HypertextTokens::split(*text_);
}

const std::vector<HVHypertextFormatItem>& HVHypertext::wrapHypertextWithWidth(double width) {
    maxWidth_ = width;
    curSize_ = {};
    pieces_.clear();
    if (!items_) return pieces_;
    Layout layout(*this, width);
    for (const auto& item : *items_) layout.add(item);
    layout.finish();
    return pieces_;
}

}  // namespace quenta
