#include "Platform/Graphics/QtLineCutter.h"

#include <algorithm>
#include <cmath>

#include <QTextOption>

#include "Platform/Graphics/QtFonts.h"
#include "Platform/UIKit/UTF8Decoder.h"

namespace quenta {

namespace {
// The text in UTF-16 as UTF8Decoder reads it (one U+FFFD per unreadable byte), with the UTF-8
// offset of each UTF-16 position.
QString utf16Of(std::string_view text, std::vector<size_t>& byteOffsets) {
    QString converted;
    converted.reserve(static_cast<qsizetype>(text.size()));
    UTF8Decoder decoder(text);
    while (!decoder.atEnd()) {
        const size_t at = decoder.position();
        const char32_t code = decoder.next();
        if (QChar::requiresSurrogates(code)) {
            converted += QChar(QChar::highSurrogate(code));
            converted += QChar(QChar::lowSurrogate(code));
            byteOffsets.push_back(at);
        } else {
            converted += QChar(static_cast<char16_t>(code));
        }
        byteOffsets.push_back(at);
    }
    byteOffsets.push_back(text.size());
    return converted;
}
}  // namespace

QtLineCutter::QtLineCutter(std::string_view text, const UIFont& font, double scale) : scale_(scale > 0 ? scale : 1) {
    layout_.setText(utf16Of(text, byteOffsets_));
    layout_.setFont(qtFont(font, scale_));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout_.setTextOption(option);
    layout_.beginLayout();
}

QtLineCutter::~QtLineCutter() { layout_.endLayout(); }

LineCutter::Line QtLineCutter::next(double available) {
    if (!line_.isValid()) line_ = layout_.createLine();
    if (!line_.isValid()) return {Line::rest, byteOffsets_.back(), 0};
    // A run measures ceil(pixels) ÷ scale: it stays below `available` up to the last whole pixel
    // before it.
    const double limit = std::ceil(available * scale_) - 1;
    line_.setLineWidth(std::max(0.0, limit));
    const int start = line_.textStart();
    const int end = start + line_.textLength();
    const size_t endByte = byteOffsets_[static_cast<size_t>(end)];
    // At the paragraph's end spaces count, as in a measure of the run.
    const double natural = line_.naturalTextWidth();
    if (end == layout_.text().size() && natural <= limit) return {Line::rest, endByte, std::ceil(natural) / scale_};
    // Spaces that end a cut line hang there and take no width.
    int inked = end;
    while (inked > start && layout_.text().at(inked - 1).isSpace()) --inked;
    const double inkedWidth = inked == end ? natural : std::abs(line_.cursorToX(inked) - line_.cursorToX(start));
    return {inkedWidth > limit ? Line::tooWide : Line::cut, endByte, std::ceil(inkedWidth) / scale_};
}

void QtLineCutter::take() { line_ = QTextLine(); }

}  // namespace quenta
