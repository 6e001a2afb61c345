/*
 * Holds the one measurer shared by the process and sends sizeWithFont to it. A measurer that does
 * not override lineCutter gets one built on its own measure().
 */
#include "Platform/UIKit/TextMeasurer.h"

#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "Platform/UIKit/MeasuredLineCutter.h"

namespace quenta {

namespace {
std::shared_ptr<const TextMeasurer>& installed() {
    static std::shared_ptr<const TextMeasurer> measurer = std::make_shared<DeterministicTextMeasurer>();
    return measurer;
}
}  // namespace

const TextMeasurer& TextMeasurer::current() { return *installed(); }

void TextMeasurer::install(std::shared_ptr<const TextMeasurer> measurer) {
    // A null measurer is ignored, so current() keeps an object to refer to.
    if (measurer) installed() = std::move(measurer);
}

std::unique_ptr<LineCutter> TextMeasurer::lineCutter(std::string_view text, const UIFont& font, double lineWidth) const {
    // The cutter keeps a reference to this measurer, which must therefore outlive it.
    return std::make_unique<MeasuredLineCutter>(*this, text, font, lineWidth);
}

Size sizeWithFont(std::string_view text, const UIFont& font, Size constrainedToSize, UILineBreakMode lineBreakMode) {
    return TextMeasurer::current().measure(text, font, constrainedToSize, lineBreakMode);
}

}  // namespace quenta
