/*
 * Parses a message text into items and lays them out as positioned pieces for a given width.
 * setText fills items_ at once, while wrapHypertextWithWidth runs a Layout over them, passing each
 * item in text order to add and calling finish once at the end. The layout moves a pen along the
 * current line, and finish hands the pieces and the total size to the owner. Font, line height and
 * colour are read during that pass, so a later change shows only after another wrap.
 */
#include "iPhone/UI/Shared/HVHypertext.h"

#include <algorithm>
#include <string_view>

#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Shared/HypertextTokens.h"

namespace quenta {

// Holds the state of one pass: the pen (x_, y_), the pieces so far and size_, whose height is the
// lowest bottom reached and whose width covers the finished lines only. It refers to its owner, so
// it must not outlive the wrap call.
class HVHypertext::Layout {
public:
    Layout(HVHypertext& owner, double width)
        : owner_(owner),
          width_(width),
          measurer_(TextMeasurer::current()),
          fontLineHeight_(measurer_.lineHeight(owner.font_)) {}

    void add(const HVHypertextItem& item, size_t index) {
        item_ = index;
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
        // The last line is never closed by newLine, so its pen position is counted here. An empty
        // item list still gets the trailing width, so the empty text measures 4 by 0.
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
        // The next line starts at the lowest bottom so far rather than a fixed step down, so a
        // tall face or pin pushes it lower.
        y_ = size_.height;
    }

    void addFace(const HVHypertextItem& item) {
        if (width_ < x_ + kFaceSize) newLine();
        // The pen moves on by kFaceSize whatever the side: with a line height of 16 the picture is
        // 16 points square, yet the next piece starts 24 points further right.
        const double side = owner_.lineHeight_ < 18 ? owner_.lineHeight_ : kFaceSize;
        HVHypertextFormatItem piece = pieceOf(item, item.text);
        piece.image = item.image;
        piece.rect = {x_, y_, side, side};
        pieces_.push_back(std::move(piece));
        size_.height = std::max(size_.height, y_ + side);
        x_ += kFaceSize;
    }

    void addPlace(const HVHypertextItem& item) {
        if (width_ < x_ + kPinWidth) newLine();
        HVHypertextFormatItem pin = pieceOf(item, item.text);
        pin.type = HVHypertextItem::kPin;
        pin.image = UIImage::imageNamed(kPinImage);
        pin.rect = {x_, y_, kPinWidth, kPinHeight};
        pieces_.push_back(std::move(pin));
        size_.height = std::max(size_.height, y_ + kPinHeight);
        x_ += kPinWidth;
        addRuns(item);
    }

    HVHypertextFormatItem pieceOf(const HVHypertextItem& item, std::string_view text) const {
        HVHypertextFormatItem piece;
        piece.type = item.type;
        piece.text = std::string(text);
        piece.item = item_;
        return piece;
    }

    void addPiece(const HVHypertextItem& item, std::string_view run, double runWidth) {
        HVHypertextFormatItem piece = pieceOf(item, run);
        piece.font = owner_.font_;
        // Stands the run on the bottom of its line: with a line height of 24 and a font line of
        // 17, a line at y 0 puts the run at y 7.
        piece.rect = {x_, y_ + owner_.lineHeight_ - fontLineHeight_, runWidth, fontLineHeight_};
        pieces_.push_back(std::move(piece));
        size_.height = std::max(size_.height, y_ + owner_.lineHeight_);
        x_ += runWidth;
    }

    // The text of the item cut into runs that fit the width, a line break ending its line.
    void addRuns(const HVHypertextItem& item) {
        const std::string_view text = item.text;
        for (size_t from = 0;;) {
            const size_t lineBreak = text.find('\n', from);
            const bool breaks = lineBreak != std::string_view::npos;
            const std::string_view paragraph = text.substr(from, breaks ? lineBreak - from : std::string_view::npos);
            const auto [start, width] = cutLines(item, paragraph);
            // What is left before a break (possibly nothing) ends its line.
            if (breaks || start < paragraph.size()) addPiece(item, paragraph.substr(start), width);
            if (!breaks) return;
            newLine();
            from = lineBreak + 1;
        }
    }

    // Lays out the lines that the paragraph fills while it reaches the width; answers where the
    // rest, which fits the current line, begins and its width.
    std::pair<size_t, double> cutLines(const HVHypertextItem& item, std::string_view paragraph) {
        if (paragraph.empty()) return {0, 0};
        const auto cutter = measurer_.lineCutter(paragraph, owner_.font_, width_);
        // Each turn either takes a line and moves from forward, or starts a new line with from
        // unchanged. The second happens only when x_ is above 0, and newLine sets it to 0, so the
        // loop cannot repeat it for the same characters.
        for (size_t from = 0; from < paragraph.size();) {
            const LineCutter::Line line = cutter->next(width_ - x_);
            if (line.kind == LineCutter::Line::rest) return {from, line.width};
            // A character too wide for what is left of a line starts the next one; on a line of
            // its own it stands alone.
            if (line.kind == LineCutter::Line::tooWide && x_ > 0) {
                newLine();
                continue;
            }
            cutter->take();
            addPiece(item, paragraph.substr(from, line.end - from), line.width);
            from = line.end;
            newLine();
        }
        return {paragraph.size(), 0};
    }

    HVHypertext& owner_;
    const double width_;
    const TextMeasurer& measurer_;
    const double fontLineHeight_;
    std::vector<HVHypertextFormatItem> pieces_;
    Size size_;
    double x_ = 0;
    double y_ = 0;
    size_t item_ = 0;  // the index of the item being laid out
};

HVHypertext::HVHypertext(std::optional<std::string> text) { setText(std::move(text)); }

// The delegated constructor has already parsed the text, so this wrap uses the default font, line
// height and colour.
HVHypertext::HVHypertext(std::optional<std::string> text, double maxWidth) : HVHypertext(std::move(text)) {
    wrapHypertextWithWidth(maxWidth);
}

void HVHypertext::setText(std::optional<std::string> text) {
    // Without text items_ is empty, so this shortcut applies only to a text already parsed.
    // Pieces, size and maxWidth stay those of the earlier text until the next wrap.
    if (items_ && text == text_) return;
    text_ = std::move(text);
    items_.reset();
    if (text_) items_ = HypertextTokens::split(*text_);
}

const std::vector<HVHypertextFormatItem>& HVHypertext::wrapHypertextWithWidth(double width) {
    maxWidth_ = width;
    // The old layout is cleared before the check for items, so a missing text leaves no pieces and
    // a zero size, though the new width is still recorded.
    curSize_ = {};
    pieces_.clear();
    if (!items_) return pieces_;
    Layout layout(*this, width);
    for (size_t index = 0; index < items_->size(); ++index) layout.add((*items_)[index], index);
    layout.finish();
    return pieces_;
}

}  // namespace quenta
