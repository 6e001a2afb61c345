/*
 * Breaks a text into lines once, in the constructor; size, caretPosition and draw then only read
 * the result. Line geometry is kept in pixels at the layout's scale: size and caretPosition divide
 * by the scale on the way out, while draw stays in pixels. When a truncating mode leaves text
 * over, the last kept line is laid out again in a second layout, which size and draw use in place
 * of the body's line. caretPosition works on the body alone.
 */
#include "Platform/Graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include "Platform/Graphics/DirectionalIsolation.h"
#include "Platform/Graphics/QtFonts.h"

namespace quenta {

namespace {
// Wider than any screen; stands for "no limit" without feeding Qt infinities.
constexpr double kWidestLinePixels = 1e7;

std::optional<Qt::TextElideMode> elideModeOf(UILineBreakMode mode) {
    switch (mode) {
        case UILineBreakMode::headTruncation: return Qt::ElideLeft;
        case UILineBreakMode::tailTruncation: return Qt::ElideRight;
        case UILineBreakMode::middleTruncation: return Qt::ElideMiddle;
        default: return std::nullopt;
    }
}

void layOutSingleLine(QTextLayout& layout) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(kWidestLinePixels);
        line.setPosition({0, 0});
    }
    layout.endLayout();
}
}  // namespace

// A scale of zero or less counts as 1. The line height and glyph shift are computed from scale_,
// so it has to stay declared before them. Empty text keeps no lines, and the other methods then
// return zeros or draw nothing.
TextLayout::TextLayout(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode, double scale)
    : scale_(scale > 0 ? scale : 1),
      lineHeight_(qtLineHeightPixels(font, scale_)),
      glyphShift_(qtGlyphShiftPixels(font, scale_)) {
    if (text.empty()) return;
    const QFont qt = qtFont(font, scale_);
    QString content = withDirectionsIsolated(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // QTextLayout breaks a line at the separator character, not at '\n'. Each is one UTF-16 unit,
    // so positions in the text do not shift.
    content.replace(QLatin1Char('\n'), QChar::LineSeparator);
    body_.setText(content);
    body_.setFont(qt);
    QTextOption option;
    option.setWrapMode(mode == UILineBreakMode::characterWrap ? QTextOption::WrapAnywhere
                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    body_.setTextOption(option);

    const double width = std::clamp(constraint.width * scale_, 0.0, kWidestLinePixels);
    const double heightPixels = constraint.height * scale_;
    // Whole lines only: 50 pixels at a line height of 20 keep 2 lines, and 15 pixels still keep 1.
    // The cap keeps a practically unlimited height within the range of int.
    const int maxLines = heightPixels >= lineHeight_ ? static_cast<int>(std::min(heightPixels / lineHeight_, 1e6)) : 1;
    body_.beginLayout();
    while (keptLines_ < maxLines) {
        QTextLine line = body_.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition({0, keptLines_ * lineHeight_});
        ++keptLines_;
    }
    body_.endLayout();
    if (keptLines_ == 0) return;

    const QTextLine last = body_.lineAt(keptLines_ - 1);
    truncated_ = last.textStart() + last.textLength() < content.size();
    const auto elide = elideModeOf(mode);
    if (!truncated_ || !elide) return;
    // Everything from the last line's start to the end of the text is elided as one string, so
    // head and middle truncation show the end of the whole text, not of that line.
    QString rest = content.mid(last.textStart());
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    elidedLastLine_ = std::make_unique<QTextLayout>(QFontMetricsF(qt).elidedText(rest, *elide, width), qt);
    layOutSingleLine(*elidedLastLine_);
}

Size TextLayout::size() const {
    double widest = 0;
    for (int i = 0; i < keptLines_; ++i) {
        const bool elided = elidedLastLine_ && i == keptLines_ - 1;
        widest = std::max(widest, elided ? elidedLastLine_->lineAt(0).naturalTextWidth() : body_.lineAt(i).naturalTextWidth());
    }
    // The width is rounded up in pixels before dividing: 100.2 pixels at scale 2 become 101, or
    // 50.5 points.
    return {std::ceil(widest) / scale_, keptLines_ * lineHeight_ / scale_};
}

Point TextLayout::caretPosition(int index) const {
    if (keptLines_ == 0) return {};
    QTextLine line = body_.lineForTextPosition(index);
    // An index on a line that was not kept falls back to the last kept line.
    if (!line.isValid() || line.lineNumber() >= keptLines_) line = body_.lineAt(keptLines_ - 1);
    // Right after a line break that ends the text the caret starts the line below.
    const QString& text = body_.text();
    if (index > line.textStart() && index <= text.size() && text.at(index - 1) == QChar::LineSeparator)
        return {0, line.y() / scale_ + lineHeight_ / scale_};
    return {line.cursorToX(index) / scale_, line.y() / scale_};
}

void TextLayout::draw(QPainter& painter, QPointF origin, double boxWidth, UITextAlignment alignment) const {
    const double share = alignment == UITextAlignment::center ? 0.5 : alignment == UITextAlignment::right ? 1 : 0;
    for (int i = 0; i < keptLines_; ++i) {
        const bool elided = elidedLastLine_ && i == keptLines_ - 1;
        const QTextLine line = elided ? elidedLastLine_->lineAt(0) : body_.lineAt(i);
        // A line wider than the box gets no indent, so it starts at the box's left edge under
        // every alignment.
        const double indent = std::max(0.0, boxWidth - line.naturalTextWidth()) * share;
        // Body lines carry their own y from the constructor; the elided line sits at 0 in its own
        // layout and has to be moved down here.
        const QPointF at = origin + QPointF(indent, (elided ? i * lineHeight_ : 0) + glyphShift_);
        line.draw(&painter, at);
    }
}

}  // namespace quenta
