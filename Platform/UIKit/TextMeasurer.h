#pragma once

#include <memory>
#include <string_view>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/LineCutter.h"
#include "Platform/UIKit/UIFont.h"

namespace quenta {

// How text that does not fit its width is broken into lines.
enum class UILineBreakMode { wordWrap, characterWrap, clip, headTruncation, tailTruncation, middleTruncation };

// Measures text as it will be drawn. The program installs the one that shapes with real fonts;
// tests install DeterministicTextMeasurer so expected sizes follow from a simple rule.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // The size of the text (UTF-8; invalid bytes read as replacement characters) laid out in
    // lines no wider than constraint.width, keeping only the whole lines that fit in
    // constraint.height (at least one). Empty text measures 0 × 0.
    virtual Size measure(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode) const = 0;
    virtual double lineHeight(const UIFont& font) const = 0;
    // Where a caret before the byte at `offset` (the end for an offset past it) stands when the
    // text is laid out as measure() lays it out in lines no wider than `width`, without a height
    // limit: the x of the caret and the top of its line.
    virtual Point caretPosition(std::string_view text, const UIFont& font, double width, UILineBreakMode mode,
                                size_t offset) const = 0;
    // The text (one paragraph: no line breaks) cut into lines anywhere between characters, no line
    // wider than `lineWidth`; by default with measure(). The text must outlive the cutter.
    virtual std::unique_ptr<LineCutter> lineCutter(std::string_view text, const UIFont& font, double lineWidth) const;

    // The installed measurer; the deterministic one until another is installed.
    static const TextMeasurer& current();
    static void install(std::shared_ptr<const TextMeasurer> measurer);
};

Size sizeWithFont(std::string_view text, const UIFont& font, Size constrainedToSize,
                  UILineBreakMode lineBreakMode = UILineBreakMode::wordWrap);

}  // namespace quenta
