/*
 * Keeps a title, title colour, image and background image for each control state and shows the
 * ones that fit the current state. The setters for these change one map and then run
 * showCurrentState, which copies the looked-up values into the label and the image view and asks
 * for layout and drawing. A state change in UIControl reaches the same method through
 * stateDidChange. layoutSubviews then places the image and the title, while the background is not
 * a subview and is painted by drawContent.
 */
#include "Platform/UIKit/UIButton.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/DetailDisclosureMark.h"

namespace quenta {

namespace {
// An empty value erases the entry instead of storing it, so lookUp falls back to the normal
// state's value again.
template <typename Value>
void store(std::map<unsigned, Value>& values, unsigned state, std::optional<Value> value) {
    if (value) values[state] = std::move(*value);
    else values.erase(state);
}
}  // namespace

// The parts are set up through their fields because attachParts can do nothing yet: no shared_ptr
// owns the button during construction.
UIButton::UIButton(Rect frame, ButtonType type) : UIControl(frame), buttonType_(type) {
    titleLabel_->setTextAlignment(UITextAlignment::center);
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(15));
    titleLabel_->setTextColor(type == ButtonType::custom ? UIColor::white(1) : UIColor::rgba(0.22, 0.33, 0.53));
    // The image shrinks with its frame when the button is smaller than it.
    imageView_->setContentMode(UIViewContentMode::scaleAspectFit);
}

std::shared_ptr<UIButton> UIButton::buttonWithType(ButtonType type) { return std::make_shared<UIButton>(Rect{}, type); }

// The key must match the whole combination of bits before the normal entry is tried. With values
// for normal (0) and selected (4), the state highlighted | selected (5) gets the value for 0, not
// the one for 4.
template <typename Value>
std::optional<Value> UIButton::lookUp(const std::map<unsigned, Value>& values, unsigned state) {
    if (auto found = values.find(state); found != values.end()) return found->second;
    if (auto found = values.find(normal); found != values.end()) return found->second;
    return std::nullopt;
}

void UIButton::setTitle(std::optional<std::string> title, unsigned state) {
    store(titles_, state, std::move(title));
    showCurrentState();
}

void UIButton::setTitleColor(std::optional<UIColor> color, unsigned state) {
    store(titleColors_, state, color);
    showCurrentState();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, unsigned state) {
    // A null image becomes an empty optional and so removes the entry. Stored as null, it would be
    // found by lookUp and block the fallback, and dimsBorrowed would take it for the state's own
    // picture.
    store(images_, state, image ? std::optional(std::move(image)) : std::nullopt);
    showCurrentState();
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state) {
    store(backgroundImages_, state, image ? std::optional(std::move(image)) : std::nullopt);
    showCurrentState();
}

std::optional<std::string> UIButton::titleForState(unsigned state) const { return lookUp(titles_, state); }

std::optional<UIColor> UIButton::titleColorForState(unsigned state) const { return lookUp(titleColors_, state); }

std::shared_ptr<UIImage> UIButton::imageForState(unsigned state) const { return lookUp(images_, state).value_or(nullptr); }

std::shared_ptr<UIImage> UIButton::backgroundImageForState(unsigned state) const {
    return lookUp(backgroundImages_, state).value_or(nullptr);
}

void UIButton::setAdjustsImageWhenDisabled(bool adjusts) {
    adjustsImageWhenDisabled_ = adjusts;
    showCurrentState();
}

// The test uses the exact state, as lookUp does first. A disabled and selected button (2 | 4 = 6)
// with a picture for disabled (2) alone still borrows the normal one and is dimmed.
bool UIButton::dimsBorrowed(const std::map<unsigned, std::shared_ptr<UIImage>>& pictures) const {
    return adjustsImageWhenDisabled_ && !isEnabled() && !pictures.contains(state());
}

const std::shared_ptr<UILabel>& UIButton::titleLabel() {
    attachParts();
    return titleLabel_;
}

const std::shared_ptr<UIImageView>& UIButton::imageView() {
    attachParts();
    return imageView_;
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets) {
    contentEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setTitleEdgeInsets(UIEdgeInsets insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setImageEdgeInsets(UIEdgeInsets insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::stateDidChange() { showCurrentState(); }

// Runs at each use until it succeeds. The image view's superview stands for both parts, so the two
// must be added together; the title goes in second and lies over the image.
void UIButton::attachParts() {
    if (weak_from_this().expired() || imageView_->superview()) return;
    addSubview(imageView_);
    addSubview(titleLabel_);
}

void UIButton::showCurrentState() {
    attachParts();
    const auto title = currentTitle();
    if (title) titleLabel_->setText(*title);
    titleLabel_->setHidden(!title);
    // Without a colour for this state or the normal one, the label keeps the colour it has, at
    // first the constructor's.
    if (auto color = titleColorForState(state())) titleLabel_->setTextColor(*color);
    imageView_->setImage(currentImage());
    imageView_->setHidden(!imageView_->image());
    imageView_->setAlpha(dimsBorrowed(images_) ? kDisabledImageAlpha : 1);
    setNeedsLayout();
    setNeedsDisplay();
}

void UIButton::layoutSubviews() {
    const Rect content = contentEdgeInsets_.inset(bounds());
    // Each part's edge insets take their part's area out of the content rectangle; in it the
    // image and the title stand side by side, centred, the image shrunk to fit its area (keeping
    // its proportions) and the title cut to the width left.
    const Rect imageArea = imageEdgeInsets_.inset(content);
    const Rect titleArea = titleEdgeInsets_.inset(content);
    Size imageSize = imageView_->image() ? imageView_->image()->size() : Size{};
    // An image with no width or height would divide by zero below. The 1.0 keeps a small image
    // from being enlarged: a 200 × 44 image in a 100 × 44 area gets the scale 0.5 and becomes 100
    // × 22.
    if (imageSize.width > 0 && imageSize.height > 0) {
        const double scale = std::min({1.0, imageArea.size.width / imageSize.width, imageArea.size.height / imageSize.height});
        imageSize = {imageSize.width * scale, imageSize.height * scale};
    }
    const Size titleSize = titleLabel_->isHidden() ? Size{} : titleLabel_->sizeThatFits({});
    // The image takes its width first and the title gets the rest, never less than 0. In an area
    // 100 wide with an image of 20, a title of 90 is cut to 80 and starts at 20; a title of 40
    // makes a pair of 60, with the image at 20 and the title at 40.
    const double titleWidth = std::min(titleSize.width, std::max(0.0, titleArea.size.width - imageSize.width));
    const double pairWidth = imageSize.width + titleWidth;
    const auto placed = [&](const Rect& area, double offset, Size size) {
        return Rect{{area.minX() + (area.size.width - pairWidth) / 2 + offset, area.minY() + (area.size.height - size.height) / 2},
                    size};
    };
    imageView_->setFrame(placed(imageArea, 0, imageSize));
    titleLabel_->setFrame(placed(titleArea, imageSize.width, {titleWidth, titleSize.height}));
}

// The offered size is ignored and the image counts at its full size. Only the content insets are
// added; the title's and the image's own insets and the background image do not count.
Size UIButton::sizeThatFits(Size) const {
    const Size imageSize = imageView_->image() ? imageView_->image()->size() : Size{};
    const Size titleSize = titleLabel_->isHidden() ? Size{} : titleLabel_->sizeThatFits({});
    return {imageSize.width + titleSize.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
            std::max(imageSize.height, titleSize.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
}

void UIButton::drawContent(Canvas& canvas) const {
    if (const auto background = currentBackgroundImage()) {
        // Worked out once, so that the layer is begun and ended under the same condition.
        const bool dimmed = dimsBorrowed(backgroundImages_);
        if (dimmed) canvas.beginTransparencyLayer(kDisabledImageAlpha);
        canvas.drawImage(*background, bounds());
        if (dimmed) canvas.endTransparencyLayer();
    }
    if (buttonType_ == ButtonType::detailDisclosure) drawDetailDisclosureMark(canvas, bounds(), isHighlighted());
}

}  // namespace quenta
