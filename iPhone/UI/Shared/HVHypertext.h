#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "iPhone/UI/Shared/HVHypertextFormatItem.h"
#include "iPhone/UI/Shared/HVHypertextItem.h"

namespace quenta {

// A message text with its parse (faces, links, places: HypertextTokens) and its layout in lines of
// a width. Layout: runs stand at the bottom of lines lineHeight apart and are cut where the next
// character would reach the width (one character wider than the width stands alone on its line);
// a face takes a 24-point square (the line height when that is below 18), a place label follows
// a 15 x 24 pin; the size is the widest line plus 4 by the bottom of the lowest piece. Links and
// place labels are blue, runs take textColor. Font, line height and colour are set before
// wrapHypertextWithWidth. Main thread.
class HVHypertext {
public:
    static constexpr double kFaceSize = 24;
    static constexpr double kPinWidth = 15;
    static constexpr double kPinHeight = 24;
    static constexpr double kTrailingWidth = 4;
    static constexpr const char* kPinImage = "ic_position.png";

    HVHypertext() = default;
    explicit HVHypertext(std::optional<std::string> text);
    HVHypertext(std::optional<std::string> text, double maxWidth);

    const std::optional<std::string>& text() const { return text_; }
    // Parses the text at once; the same text again changes nothing.
    void setText(std::optional<std::string> text);
    // The parsed items in text order; none for no text, empty for the empty text.
    const std::optional<std::vector<HVHypertextItem>>& itemArray() const { return items_; }

    // Lays the items out for the width and keeps the result, its width and size.
    const std::vector<HVHypertextFormatItem>& wrapHypertextWithWidth(double width);
    const std::vector<HVHypertextFormatItem>& itemWrapArray() const { return pieces_; }
    Size curSize() const { return curSize_; }
    double maxWidth() const { return maxWidth_; }

    const UIFont& font() const { return font_; }
    void setFont(UIFont font) { font_ = std::move(font); }
    double lineHeight() const { return lineHeight_; }
    void setLineHeight(double height) { lineHeight_ = height; }
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(UIColor color) { textColor_ = color; }

    // The colour of links and place labels.
    static UIColor linkColor() { return UIColor::rgba(0, 0, 1); }

private:
    class Layout;

    std::optional<std::string> text_;
    std::optional<std::vector<HVHypertextItem>> items_;
    std::vector<HVHypertextFormatItem> pieces_;
    Size curSize_;
    double maxWidth_ = 0;
    UIFont font_ = UIFont::systemFontOfSize(14);
    double lineHeight_ = 24;
    UIColor textColor_ = UIColor::rgba(0, 0, 0);
};

}  // namespace quenta
