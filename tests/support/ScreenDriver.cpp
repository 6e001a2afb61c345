/*
 * Plays a person's part on the platform's screens. Touches go down, move and lift through the
 * shared TouchRouter, and nearly every gesture runs as a main loop event. Taps are the base:
 * focusing an input, selecting a row and deleting one all end in tap, whose answer tells whether
 * the touch reached the intended view. A drag is the one gesture that lasts between calls, kept in
 * fingerAt_ and dragging_ until endDrag lifts the finger. The queries read the key window's
 * controllers and the visible alerts and toasts, and the free functions search a view tree.
 */
#include "tests/support/ScreenDriver.h"

#include <chrono>
#include <cmath>
#include <functional>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/RunLoopWork.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"
#include "Platform/UIKit/UTF8Decoder.h"

namespace quenta::test {

namespace {
Point middleOnScreen(const UIView& view) { return viewPointOnScreen(view.bounds().center(), view); }

// The text's characters one by one, as keys.
std::vector<std::string_view> characters(std::string_view text) {
    // The keys are views into the text, so its characters must outlive them. A key spans one
    // decoded character, not one byte: "aé" is three bytes and gives two keys, of one and two
    // bytes.
    std::vector<std::string_view> keys;
    UTF8Decoder decoder(text);
    while (!decoder.atEnd()) {
        const size_t start = decoder.position();
        decoder.next();
        keys.push_back(text.substr(start, decoder.position() - start));
    }
    return keys;
}

// The person's gesture as the main loop's work, as the window system's events are handled.
void asEvent(const std::function<void()>& gesture) { RunLoopWork::runAsEvent(gesture); }

// Moves time only when the main loop runs on a ManualClock; on another clock this does nothing,
// and a long press lifts at once.
void advanceMainClock(double seconds) {
    auto clock = std::dynamic_pointer_cast<ManualClock>(RunLoop::main().sharedClock());
    if (clock) clock->advance(secondsDuration(seconds));
}
}  // namespace

// A null hit is a miss. A touch on a subview, such as a label inside a cell, counts as landing on
// the view, while one caught by an unrelated view lying over it does not.
bool ScreenDriver::landsOn(const std::shared_ptr<UIView>& hit, const UIView& view) {
    return hit && hit->isDescendantOfView(&view);
}

bool ScreenDriver::tap(const UIView& view) {
    // The point is taken once, before the touch, so the finger lifts where it went down even if
    // the touch moves the view.
    const Point at = middleOnScreen(view);
    std::shared_ptr<UIView> hit;
    asEvent([&] { hit = TouchRouter::shared().touchDown(at); });
    asEvent([&] { TouchRouter::shared().touchUp(at); });
    return landsOn(hit, view);
}

// The clock does not move between the two taps, and a first tap that misses leaves out the second.
bool ScreenDriver::doubleTap(const UIView& view) { return tap(view) && tap(view); }

bool ScreenDriver::longPress(const UIView& view, double seconds) {
    const Point at = middleOnScreen(view);
    std::shared_ptr<UIView> hit;
    asEvent([&] { hit = TouchRouter::shared().touchDown(at); });
    advanceMainClock(seconds);
    asEvent([&] { TouchRouter::shared().touchUp(at); });
    return landsOn(hit, view);
}

void ScreenDriver::focus(UIView& input) {
    // Tapping comes first, so the input gains focus by the same path as under a finger. Only a tap
    // that lands elsewhere, for instance on a covered input, falls back to asking for focus
    // directly.
    if (!input.isFirstResponder() && !tap(input)) input.becomeFirstResponder();
}

void ScreenDriver::typeText(UITextField& field, std::string_view text) {
    focus(field);
    // Each key is an event of its own, so the field handles the text as separate insertions rather
    // than one paste.
    for (const auto key : characters(text)) asEvent([&] { field.insertText(key); });
}

void ScreenDriver::typeText(UITextView& view, std::string_view text) {
    focus(view);
    for (const auto key : characters(text)) asEvent([&] { view.insertText(key); });
}

void ScreenDriver::backspace(UITextField& field) {
    focus(field);
    asEvent([&] { field.deleteBackward(); });
}

void ScreenDriver::backspace(UITextView& view) {
    focus(view);
    asEvent([&] { view.deleteBackward(); });
}

void ScreenDriver::drag(UIScrollView& scrollView, Point contentOffset) {
    auto& router = TouchRouter::shared();
    // dragging_ alone is not enough: the router may have been reset since the last drag, and then
    // a new finger has to go down.
    if (!dragging_ || !router.isTouching()) {
        fingerAt_ = middleOnScreen(scrollView);
        asEvent([&] { router.touchDown(fingerAt_); });
        dragging_ = true;
    }
    const Point now = scrollView.contentOffset();
    // The content follows the finger, so the finger moves against the change of offset. With the
    // offset at 0, the finger at y 240 and 100 wanted, the target is 240 - (100 - 0) = 140.
    Point target{fingerAt_.x - (contentOffset.x - now.x), fingerAt_.y - (contentOffset.y - now.y)};
    if (!scrollView.isDragging()) {
        // The pan starts only past its threshold: the first move goes through that distance.
        const double dx = target.x - fingerAt_.x, dy = target.y - fingerAt_.y, length = std::hypot(dx, dy);
        // A longer move passes the threshold by itself. A shorter one first overshoots by one
        // point more than the threshold in the same direction, then comes back to the target
        // below.
        if (length <= UIPanGestureRecognizer::kMinimumMovement) {
            const double step = UIPanGestureRecognizer::kMinimumMovement + 1;
            // With no distance to go there is no direction, and dividing by the zero length is
            // avoided by taking straight down.
            const Point direction = length > 0 ? Point{dx / length, dy / length} : Point{0, 1};
            asEvent([&] { router.touchMove({fingerAt_.x + direction.x * step, fingerAt_.y + direction.y * step}); });
        }
    }
    asEvent([&] { router.touchMove(target); });
    // The next call measures from here, so several drags in a row continue with the same finger.
    fingerAt_ = target;
}

void ScreenDriver::endDrag(UIScrollView&) {
    // Without a drag under way there is no finger to lift, so an extra call is harmless.
    if (!dragging_) return;
    asEvent([&] { TouchRouter::shared().touchUp(fingerAt_); });
    dragging_ = false;
}

void ScreenDriver::pinch(UIScrollView& scrollView, double scale) {
    // The scale goes straight to the scroll view, without touches or hit testing.
    asEvent([&] { scrollView.pinchToScale(scale); });
}

bool ScreenDriver::selectRow(UITableView& table, NSIndexPath indexPath) {
    // Scrolling is not animated, so the row is in place for the tap without time having to pass.
    table.scrollToRowAtIndexPath(indexPath, UITableView::ScrollPosition::none, false);
    const auto cell = table.cellForRowAtIndexPath(indexPath);
    return cell && tap(*cell);
}

bool ScreenDriver::swipeDelete(UITableView& table, NSIndexPath indexPath) {
    table.scrollToRowAtIndexPath(indexPath, UITableView::ScrollPosition::none, false);
    bool swiped = false;
    asEvent([&] { swiped = table.swipeRow(indexPath); });
    if (!swiped) return false;
    // The cell is asked for after the swipe, since the swipe is what brings out its delete button.
    const auto cell = table.cellForRowAtIndexPath(indexPath);
    const auto button = cell ? cell->deleteConfirmationButton() : nullptr;
    return button && tap(*button);
}

bool ScreenDriver::tapDeleteControl(UITableView& table, NSIndexPath indexPath) {
    table.scrollToRowAtIndexPath(indexPath, UITableView::ScrollPosition::none, false);
    const auto cell = table.cellForRowAtIndexPath(indexPath);
    const auto control = cell ? cell->editingControl() : nullptr;
    // The control's tap must land before the confirmation button is looked for, because that tap
    // brings it out.
    if (!control || control->isHidden() || !tap(*control)) return false;
    const auto button = cell->deleteConfirmationButton();
    return button && tap(*button);
}

std::shared_ptr<UIViewController> ScreenDriver::topViewController(size_t tab) const {
    const auto window = UIWindow::keyWindow();
    const auto tabs = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    // Tabs count from 0, so with two tabs an index of 2 gives null.
    if (!tabs || tab >= tabs->viewControllers().size()) return nullptr;
    const auto& controller = tabs->viewControllers()[tab];
    const auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller);
    return navigation ? navigation->topViewController() : controller;
}

std::shared_ptr<UIViewController> ScreenDriver::presented() const {
    const auto window = UIWindow::keyWindow();
    std::shared_ptr<UIViewController> top = window ? window->rootViewController() : nullptr;
    // Follows the chain of presentations to its end: if the root presents A and A presents B, the
    // answer is B. It stays null when the root presents nothing, so the root itself is never the
    // answer.
    std::shared_ptr<UIViewController> last;
    while (top && (top = top->presentedViewController())) last = top;
    return last;
}

std::shared_ptr<UIAlertView> ScreenDriver::currentAlert() const {
    const auto alerts = UIAlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

std::vector<std::string> ScreenDriver::currentAlertTexts() const {
    const auto alert = currentAlert();
    if (!alert) return {};
    // Title and message keep their places even when empty, so button i is always at position 2 +
    // i.
    std::vector<std::string> texts{alert->title(), alert->message()};
    texts.insert(texts.end(), alert->buttonTitles().begin(), alert->buttonTitles().end());
    return texts;
}

bool ScreenDriver::pressAlertButton(int32_t index) {
    // Holding the alert here keeps it alive while its button's handler runs, even if the press
    // dismisses it.
    const auto alert = currentAlert();
    if (!alert || index < 0 || index >= alert->numberOfButtons()) return false;
    asEvent([&] { alert->pressButton(index); });
    return true;
}

bool ScreenDriver::pressSheetButton(int32_t index) {
    // This is a copy of the list, so the press may change which sheets are visible without
    // disturbing it.
    const auto sheets = UIActionSheet::visibleSheets();
    if (sheets.empty() || index < 0 || index >= sheets.back()->numberOfButtons()) return false;
    asEvent([&] { sheets.back()->pressButton(index); });
    return true;
}

std::vector<std::shared_ptr<UIToastView>> ScreenDriver::toasts() const { return UIToastView::visibleToasts(); }

const std::vector<std::string>& ScreenDriver::openedURLs() const { return UIApplication::sharedApplication().openedURLs(); }

bool ScreenDriver::terminateRequested() const { return !UIApplication::sharedApplication().terminationRequests().empty(); }

std::shared_ptr<UIView> findViewWithTag(const std::shared_ptr<UIView>& root, int tag) {
    return root ? root->viewWithTag(tag) : nullptr;
}

std::shared_ptr<UIView> findViewWithText(const std::shared_ptr<UIView>& root, std::string_view text) {
    // The text must match exactly. Parents come before their subviews, so a button showing the
    // text is found before its own title label.
    for (const auto& view : findViews<UIView>(root)) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == text) return view;
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == text) return view;
        if (auto field = std::dynamic_pointer_cast<UITextField>(view); field && field->text() == text) return view;
        if (auto textView = std::dynamic_pointer_cast<UITextView>(view); textView && textView->text() == text) return view;
    }
    return nullptr;
}

std::vector<std::string> labelTexts(const std::shared_ptr<UIView>& root) {
    std::vector<std::string> texts;
    // Visibility is not checked, so hidden labels are listed too.
    for (const auto& label : findViews<UILabel>(root)) texts.push_back(label->text());
    return texts;
}

}  // namespace quenta::test
