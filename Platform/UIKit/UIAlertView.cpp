/*
 * Measures, draws and tracks message boxes, with the visible ones on one shared list. show() fixes
 * the box's height from the text and buttons; titleFrame() and messageFrame() later work out their
 * parts afresh with the same helpers, so measuring and drawing have to use the same fonts, widths
 * and wrapping. Drawing and hit-testing share buttonFrame(). A press takes the box off the list
 * before the delegate hears of it.
 */
#include "Platform/UIKit/UIAlertView.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/ShownList.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {

ShownList<UIAlertView>& shownAlerts() {
    static ShownList<UIAlertView> alerts;
    return alerts;
}

// The look of the drawn box.
constexpr double kAlertCornerRadius = 12;
constexpr double kSeparatorWidth = 0.5;
constexpr UIColor kAlertSeparatorColour{0.78, 0.78, 0.8, 1};
constexpr UIColor kAlertButtonColour{0, 0.48, 1, 1};

// Word wrap here matches the mode titleHeight() and show() measure with; another mode could break
// the text into more lines than the box has room for.
TextStyle centred(UIFont font, UIColor colour) {
    TextStyle style;
    style.font = font;
    style.color = colour;
    style.alignment = UITextAlignment::center;
    style.lineBreakMode = UILineBreakMode::wordWrap;
    return style;
}

}  // namespace

UIAlertView::UIAlertView(std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)),
      hasCancelButton_(cancelButtonTitle.has_value()) {
    // The cancel button goes in first because cancelButtonIndex() is fixed at 0 when there is one.
    if (cancelButtonTitle) buttonTitles_.push_back(std::move(*cancelButtonTitle));
    for (auto& title : otherButtonTitles) buttonTitles_.push_back(std::move(title));
}

std::shared_ptr<UITextField> UIAlertView::textField() const {
    // Looks at direct subviews only; a field nested inside another view is not found.
    for (const auto& subview : subviews()) {
        if (auto field = std::dynamic_pointer_cast<UITextField>(subview)) return field;
    }
    return nullptr;
}

// None, one, two and three buttons give 0, 44, 44 and 132 points.
double UIAlertView::buttonRowsHeight() const {
    // Two buttons share a row; otherwise each has its own.
    return (numberOfButtons() == 2 ? 1 : numberOfButtons()) * kButtonRowHeight;
}

double UIAlertView::titleHeight() const {
    // The buttons and the message's first line keep their room on the screen.
    const double messageLine = message_.empty() ? 0 : TextMeasurer::current().lineHeight(messageFont());
    // Caps a long title. On a screen 480 points high, with two buttons and a message line of 18,
    // the title gets at most 480 - 32 - 44 - 18 = 386. The max keeps the room from going negative
    // when many buttons fill the screen.
    const double room =
        std::max(0.0, UIScreen::mainScreen().bounds().size.height - 2 * kMargin - buttonRowsHeight() - messageLine);
    return sizeWithFont(title_, titleFont(), {kWidth - 2 * kMargin, room}, UILineBreakMode::wordWrap).height;
}

double UIAlertView::heightAroundMessage() const { return 2 * kMargin + titleHeight() + buttonRowsHeight(); }

void UIAlertView::show() {
    const double around = heightAroundMessage();
    // The message gets what the title and buttons leave, which is what holds the box to the
    // screen's height unless the margins and button rows alone exceed it.
    const double roomForMessage = std::max(0.0, UIScreen::mainScreen().bounds().size.height - around);
    const double messageHeight =
        sizeWithFont(message_, messageFont(), {kWidth - 2 * kMargin, roomForMessage}, UILineBreakMode::wordWrap).height;
    setFrame({{0, 0}, {kWidth, around + messageHeight}});
    setCenter(UIScreen::mainScreen().bounds().center());
    // Told after the layout, so the delegate can place its own views by the final bounds, and
    // before the alert joins the list, so isVisible() is still false on a first show.
    if (auto listener = delegate()) listener->willPresentAlertView(*this);
    shownAlerts().add(std::static_pointer_cast<UIAlertView>(shared_from_this()));
    UIWindow::setScreenNeedsDisplay(UIScreen::mainScreen().bounds());  // the veil under it too
}

bool UIAlertView::isVisible() const { return shownAlerts().contains(this); }

void UIAlertView::pressButton(int32_t index) {
    if (index < 0 || index >= numberOfButtons() || !isVisible()) return;
    auto self = shared_from_this();  // the list may hold the last reference
    // The reverse of UIActionSheet::pressButton(): the alert is gone before the delegate runs, so
    // a press made from inside the callback finds it not visible and is ignored.
    dismiss();
    if (auto listener = delegate()) listener->alertView(*this, index);
}

void UIAlertView::dismiss() {
    // Marks the screen only if the alert was on the list, so dismissing twice does no harm.
    if (shownAlerts().remove(this)) UIWindow::setScreenNeedsDisplay(UIScreen::mainScreen().bounds());
}

void UIAlertView::dismissAll() {
    shownAlerts().clear();
    UIWindow::setScreenNeedsDisplay(UIScreen::mainScreen().bounds());
}

void UIAlertView::subtreeNeedsDisplay(const UIView& changed) {
    // An alert not on the list marks nothing; show() marks the whole screen later.
    if (isVisible()) UIWindow::setScreenNeedsDisplay(changed.displayedArea());
}

Rect UIAlertView::buttonFrame(int32_t index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    const double width = bounds().size.width, height = bounds().size.height;
    if (numberOfButtons() == 2) {
        // At the box width of 284, button 0 covers x from 0 to 142 and button 1 from 142 to 284.
        return {{index * width / 2, height - kButtonRowHeight}, {width / 2, kButtonRowHeight}};
    }
    // Rows are counted up from the bottom edge: in a box 300 high, three buttons start at 168, 212
    // and 256.
    return {{0, height - (numberOfButtons() - index) * kButtonRowHeight}, {width, kButtonRowHeight}};
}

int32_t UIAlertView::buttonIndexAtPoint(Point point) const {
    for (int32_t index = 0; index < numberOfButtons(); ++index) {
        if (buttonFrame(index).contains(point)) return index;
    }
    return -1;
}

Rect UIAlertView::titleFrame() const { return {{kMargin, kMargin}, {bounds().size.width - 2 * kMargin, titleHeight()}}; }

Rect UIAlertView::messageFrame() const {
    const Size box = bounds().size;
    // Undoes the sum in show(): the box's height less everything around the message. The max gives
    // an empty frame when the box is lower than its title and buttons need.
    return {{kMargin, titleFrame().maxY()}, {box.width - 2 * kMargin, std::max(0.0, box.height - heightAroundMessage())}};
}

void UIAlertView::drawContent(Canvas& canvas) const {
    const Rect box = bounds();
    canvas.fillRoundedRect(box, kAlertCornerRadius, kBoxColour);
    canvas.drawText(title_, centred(titleFont(), kTextColour), titleFrame().offsetBy(box.minX(), box.minY()));
    canvas.drawText(message_, centred(messageFont(), kTextColour),
                    messageFrame().offsetBy(box.minX(), box.minY()));
    for (int32_t index = 0; index < numberOfButtons(); ++index) {
        const Rect button = buttonFrame(index).offsetBy(box.minX(), box.minY());
        canvas.fillRoundedRect({button.origin, {button.size.width, kSeparatorWidth}}, 0, kAlertSeparatorColour);
        // True only for the right-hand one of two buttons sharing a row, which gets an upright
        // line on its left edge.
        if (button.minX() > box.minX()) {
            canvas.fillRoundedRect({button.origin, {kSeparatorWidth, button.size.height}}, 0, kAlertSeparatorColour);
        }
        const UIFont font = index == cancelButtonIndex() ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17);
        drawTextLine(canvas, buttonTitles_[static_cast<size_t>(index)], centred(font, kAlertButtonColour), button);
    }
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlerts() { return shownAlerts().all(); }

}  // namespace quenta
