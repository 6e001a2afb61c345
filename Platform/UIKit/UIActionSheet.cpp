/*
 * Keeps the sheets being shown on one shared list, and lays out, draws and takes away each of
 * them. showInView() sizes the sheet and adds it to the list; presses and redraw marks count only
 * while it is there. Drawing and hit-testing both go through buttonFrame(), so a button answers
 * where it is drawn. Both ways off the list mark the whole screen, but only
 * dismissWithClickedButtonIndex() tells the delegate.
 */
#include "Platform/UIKit/UIActionSheet.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/ShownList.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {
ShownList<UIActionSheet>& shownSheets() {
    static ShownList<UIActionSheet> sheets;
    return sheets;
}

// The look of the drawn sheet.
constexpr double kSheetButtonCornerRadius = 6;
constexpr UIColor kSheetColour{0.2, 0.2, 0.22, 0.95};
constexpr UIColor kSheetButtonColour{0.98, 0.98, 0.98, 1};
constexpr UIColor kCancelButtonColour{0.35, 0.35, 0.38, 1};
constexpr UIColor kSheetTitleColour{0.85, 0.85, 0.85, 1};
constexpr UIColor kButtonTitleColour{0, 0, 0, 1};
constexpr UIColor kDestructiveTitleColour{0.85, 0.1, 0.1, 1};

void drawCentredLine(Canvas& canvas, const std::string& text, const UIFont& font, const UIColor& colour, Rect box) {
    drawTextLine(canvas, text, {font, colour, UITextAlignment::center, UILineBreakMode::tailTruncation}, box);
}
}  // namespace

UIActionSheet::UIActionSheet(std::string title, std::weak_ptr<UIActionSheetDelegate> delegate,
                             std::optional<std::string> cancelButtonTitle,
                             std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)),
      delegate_(std::move(delegate)),
      hasCancel_(cancelButtonTitle.has_value()),
      hasDestructive_(destructiveButtonTitle.has_value()) {
    // The order of these pushes is what makes the index getters right, since they work from the
    // two flags and the count and look up no title. With a destructive button, two others and a
    // cancel button, the indexes are 0, 1 and 2, and 3.
    if (destructiveButtonTitle) buttonTitles_.push_back(std::move(*destructiveButtonTitle));
    for (auto& title : otherButtonTitles) buttonTitles_.push_back(std::move(title));
    if (cancelButtonTitle) buttonTitles_.push_back(std::move(*cancelButtonTitle));
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view) {
    shownIn_ = view;
    const Rect screen = UIScreen::mainScreen().bounds();
    // Must agree with buttonFrame(): a margin above the first button and below each one, plus one
    // more when the cancel button is set apart. A titled sheet of three buttons with a cancel
    // button takes 36 + 3 * 44 + 5 * 8 = 208 points; its last button ends at 200, a margin above
    // the edge.
    const double height = titleHeight() + numberOfButtons() * kButtonHeight + (numberOfButtons() + 1 + hasCancel_) * kMargin;
    setFrame({{screen.minX(), screen.maxY() - height}, {screen.size.width, height}});
    // shared_from_this() needs the sheet to be owned by a shared_ptr already, so one built on the
    // stack cannot be shown.
    shownSheets().add(std::static_pointer_cast<UIActionSheet>(shared_from_this()));
    UIWindow::setScreenNeedsDisplay(screen);  // the veil under it too
}

bool UIActionSheet::isVisible() const { return shownSheets().contains(this); }

void UIActionSheet::pressButton(int32_t index) {
    if (index < 0 || index >= numberOfButtons() || !isVisible()) return;
    const auto self = shared_from_this();  // the list may hold the last reference
    // The delegate is told while the sheet is still on the list. If it dismisses the sheet itself,
    // the call below finds nothing to remove, so didDismissWithButtonIndex is heard once, with the
    // index the delegate gave.
    if (const auto listener = delegate()) listener->clickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void UIActionSheet::dismissWithClickedButtonIndex(int32_t index, bool /*animated*/) {
    const auto self = shared_from_this();
    // Leaving the list comes before the delegate call, so the delegate finds isVisible() false,
    // and a second dismissal stops here without telling it again.
    if (!shownSheets().remove(this)) return;
    UIWindow::setScreenNeedsDisplay(UIScreen::mainScreen().bounds());
    if (const auto listener = delegate()) listener->didDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<UIActionSheet>> UIActionSheet::visibleSheets() { return shownSheets().all(); }

void UIActionSheet::dismissAll() {
    shownSheets().clear();
    UIWindow::setScreenNeedsDisplay(UIScreen::mainScreen().bounds());
}

Rect UIActionSheet::buttonFrame(int32_t index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    const bool setApart = index == cancelButtonIndex();
    // In a titled sheet of three buttons with a cancel button the tops are 44, 96 and 156: steps
    // of 52, and 8 more before the last. Without a cancel button cancelButtonIndex() is -1, which
    // no valid index equals, so nothing is set apart.
    const double top = kMargin + titleHeight() + index * (kButtonHeight + kMargin) + (setApart ? kMargin : 0);
    return {{kMargin * 2, top}, {std::max(0.0, bounds().size.width - kMargin * 4), kButtonHeight}};
}

int32_t UIActionSheet::buttonIndexAtPoint(Point point) const {
    for (int32_t index = 0; index < numberOfButtons(); ++index) {
        if (buttonFrame(index).contains(point)) return index;
    }
    return -1;
}

void UIActionSheet::drawContent(Canvas& canvas) const {
    const Rect box = bounds();
    canvas.fillRoundedRect(box, 0, kSheetColour);
    const Point origin = box.origin;
    if (!title_.empty()) {
        drawCentredLine(canvas, title_, UIFont::systemFontOfSize(13), kSheetTitleColour,
                        {{origin.x + kMargin * 2, origin.y + kMargin}, {std::max(0.0, box.size.width - kMargin * 4), kTitleHeight}});
    }
    for (int32_t index = 0; index < numberOfButtons(); ++index) {
        // buttonFrame() counts from zero, so the origin of the bounds is added before drawing.
        const Rect button = buttonFrame(index).offsetBy(origin.x, origin.y);
        const bool cancel = index == cancelButtonIndex();
        canvas.fillRoundedRect(button, kSheetButtonCornerRadius, cancel ? kCancelButtonColour : kSheetButtonColour);
        const UIColor colour = cancel ? UIColor::white(1) : index == destructiveButtonIndex() ? kDestructiveTitleColour : kButtonTitleColour;
        drawCentredLine(canvas, buttonTitles_[static_cast<size_t>(index)],
                        cancel ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17), colour, button);
    }
}

void UIActionSheet::subtreeNeedsDisplay(const UIView& changed) {
    // A sheet that is off the list has nothing on the screen to redraw; showInView() marks the
    // whole screen when it goes on.
    if (isVisible()) UIWindow::setScreenNeedsDisplay(changed.displayedArea());
}

}  // namespace quenta
