#include "Platform/Host/ViewTreeInput.h"

#include <algorithm>
#include <vector>

#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIKeyCommand.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {
using TouchPhase = HostInput::TouchPhase;

// The first responder when it takes typing now: a text input, and one of the alert's while an
// alert or sheet is shown.
std::shared_ptr<UIView> typingResponder() {
    const auto responder = UIView::currentFirstResponder();
    if (!std::dynamic_pointer_cast<UITextField>(responder) && !std::dynamic_pointer_cast<UITextView>(responder)) return nullptr;
    const auto alerts = UIAlertView::visibleAlerts();
    if (alerts.empty() && UIActionSheet::visibleSheets().empty()) return responder;
    if (alerts.empty()) return nullptr;
    for (auto view = responder; view; view = view->superview()) {
        if (view == alerts.back()) return responder;
    }
    return nullptr;
}

// Runs `type` on the first responder when it takes typing.
template <class Typing>
void typeInto(const Typing& type) {
    const auto responder = typingResponder();
    if (const auto field = std::dynamic_pointer_cast<UITextField>(responder)) {
        type(*field);
    } else if (const auto view = std::dynamic_pointer_cast<UITextView>(responder)) {
        type(*view);
    }
}

bool isSecure(const std::shared_ptr<UIView>& responder) {
    if (const auto field = std::dynamic_pointer_cast<UITextField>(responder)) return field->secureTextEntry;
    const auto view = std::dynamic_pointer_cast<UITextView>(responder);
    return view && view->secureTextEntry();
}

bool takesDigitsOnly(const std::shared_ptr<UIView>& responder) {
    if (const auto field = std::dynamic_pointer_cast<UITextField>(responder)) {
        return field->keyboardType == UITextField::KeyboardType::numberPad;
    }
    const auto view = std::dynamic_pointer_cast<UITextView>(responder);
    return view && view->keyboardType() == UITextView::KeyboardType::numberPad;
}

std::string digitsOf(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

// The text inputs of a view tree that can take the focus, depth first.
void collectTextInputs(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& inputs) {
    if (!view || view->isHidden() || !view->isUserInteractionEnabled()) return;
    if (const auto field = std::dynamic_pointer_cast<UITextField>(view)) {
        if (field->isEnabled()) inputs.push_back(view);
        return;
    }
    if (const auto text = std::dynamic_pointer_cast<UITextView>(view)) {
        if (text->isEditable()) inputs.push_back(view);
        return;
    }
    for (const auto& subview : view->subviews()) collectTextInputs(subview, inputs);
}

// Tab: the next text input in reading order (top to bottom, then left to right on the screen),
// round to the first; from no text input, the first.
void moveFocus(bool backward) {
    const auto window = UIWindow::keyWindow();
    if (!window) return;
    std::vector<std::shared_ptr<UIView>> inputs;
    collectTextInputs(window, inputs);
    if (inputs.empty()) return;
    const auto origin = [](const std::shared_ptr<UIView>& view) { return viewPointOnScreen({0, 0}, *view); };
    std::stable_sort(inputs.begin(), inputs.end(), [&](const auto& a, const auto& b) {
        const Point pa = origin(a), pb = origin(b);
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    const auto current = std::find(inputs.begin(), inputs.end(), UIView::currentFirstResponder());
    size_t next = 0;
    if (current != inputs.end()) {
        const size_t at = static_cast<size_t>(current - inputs.begin());
        next = backward ? (at + inputs.size() - 1) % inputs.size() : (at + 1) % inputs.size();
    } else if (backward) {
        next = inputs.size() - 1;
    }
    inputs[next]->becomeFirstResponder();
}

// The first shown search bar of a view tree that shows its cancel button.
std::shared_ptr<UISearchBar> searchBarShowingCancel(const std::shared_ptr<UIView>& view) {
    if (!view || view->isHidden()) return nullptr;
    if (auto bar = std::dynamic_pointer_cast<UISearchBar>(view); bar && bar->showsCancelButton()) return bar;
    for (const auto& subview : view->subviews()) {
        if (auto bar = searchBarShowingCancel(subview)) return bar;
    }
    return nullptr;
}

// Escape: the cancel button of the alert, else of the sheet, on top, else of a search bar, else
// the command the first responder or a view around it offers for it (a picker's way back).
void pressCancel() {
    if (const auto alerts = UIAlertView::visibleAlerts(); !alerts.empty()) {
        if (alerts.back()->cancelButtonIndex() >= 0) alerts.back()->pressButton(alerts.back()->cancelButtonIndex());
        return;
    }
    if (const auto sheets = UIActionSheet::visibleSheets(); !sheets.empty()) {
        if (sheets.back()->cancelButtonIndex() >= 0) sheets.back()->pressButton(sheets.back()->cancelButtonIndex());
        return;
    }
    if (const auto bar = searchBarShowingCancel(UIWindow::keyWindow())) {
        bar->cancelButton()->sendActionsForControlEvents(UIControl::touchUpInside);
        return;
    }
    UIKeyCommand::perform(UIView::currentFirstResponder(), UIKeyCommand::inputEscape, UIKeyCommand::none);
}

// Presses the button of an alert or sheet under a screen point, if any.
template <class Overlay>
void pressButtonAt(Overlay& overlay, Point location) {
    const Rect box = overlay.frame();
    overlay.pressButton(overlay.buttonIndexAtPoint({location.x - box.minX(), location.y - box.minY()}));
}
// The view a screen added to the alert on top (a control in its message area) under a screen
// point; null where there is none, and while no alert is shown.
std::shared_ptr<UIView> alertSubviewAt(Point location) {
    const auto alerts = UIAlertView::visibleAlerts();
    if (alerts.empty()) return nullptr;
    const auto& alert = alerts.back();
    const auto local = screenPointInView(location, *alert);
    if (!local) return nullptr;
    auto hit = alert->hitTest(*local);
    return hit == alert ? nullptr : hit;
}

void routeTouch(TouchPhase phase, Point location, const std::shared_ptr<UIView>& alertSubview) {
    auto& router = TouchRouter::shared();
    switch (phase) {
        case TouchPhase::began:
            if (alertSubview) {
                router.touchDownOn(alertSubview, location);
            } else {
                router.touchDown(location);
            }
            break;
        case TouchPhase::moved: router.touchMove(location); break;
        case TouchPhase::ended: router.touchUp(location); break;
        case TouchPhase::cancelled: router.touchCancel(); break;
    }
}
}  // namespace

void ViewTreeInput::touch(TouchPhase phase, Point location) {
    if (phase == TouchPhase::began) {
        const auto subview = alertSubviewAt(location);
        alertSubviewTouch_ = subview != nullptr;
        if (subview) return routeTouch(phase, location, subview);
    }
    if (alertSubviewTouch_) {
        if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) alertSubviewTouch_ = false;
        return routeTouch(phase, location, nullptr);
    }
    const auto alerts = UIAlertView::visibleAlerts();
    const auto sheets = UIActionSheet::visibleSheets();
    if (!alerts.empty() || !sheets.empty()) {
        // The alert on top, else the sheet on top, takes every touch; a finger lifted on one of
        // its buttons presses it.
        if (phase != TouchPhase::ended) return;
        if (!alerts.empty()) {
            pressButtonAt(*alerts.back(), location);
        } else {
            pressButtonAt(*sheets.back(), location);
        }
        return;
    }
    auto& menu = UIMenuController::sharedMenuController();
    if (phase == TouchPhase::began) menuTouch_ = menu.isMenuVisible() && menu.menuFrame().contains(location);
    if (menuTouch_) {
        if (phase == TouchPhase::ended) {
            if (const auto item = menu.itemIndexAtPoint(location)) menu.chooseItem(*item);
        }
        if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) menuTouch_ = false;
        return;
    }
    if (phase == TouchPhase::began) menu.setMenuVisible(false, true);
    routeTouch(phase, location, nullptr);
}

void ViewTreeInput::insertText(const std::string& text) {
    // A one-line field takes the Return key as its return key (search, next, done), not as text.
    if (text == "\n") {
        if (const auto field = std::dynamic_pointer_cast<UITextField>(typingResponder())) return field->returnKeyPressed();
    }
    const std::string typed = takesDigitsOnly(typingResponder()) ? digitsOf(text) : text;
    if (typed.empty()) return;
    typeInto([&](auto& input) { input.insertText(typed); });
}

void ViewTreeInput::setMarkedText(const std::string& text) {
    if (takesDigitsOnly(typingResponder())) return;
    typeInto([&](auto& input) { input.setMarkedText(text); });
}

void ViewTreeInput::deleteBackward() {
    typeInto([](auto& input) { input.deleteBackward(); });
}

void ViewTreeInput::editingKey(EditingKey key, bool extend) {
    using Move = EditableText::CaretMove;
    switch (key) {
        case EditingKey::left: return typeInto([&](auto& input) { input.moveCaret(Move::left, extend); });
        case EditingKey::right: return typeInto([&](auto& input) { input.moveCaret(Move::right, extend); });
        case EditingKey::home: return typeInto([&](auto& input) { input.moveCaret(Move::start, extend); });
        case EditingKey::end: return typeInto([&](auto& input) { input.moveCaret(Move::end, extend); });
        case EditingKey::deleteForward: return typeInto([](auto& input) { input.deleteForward(); });
        case EditingKey::tab:
        case EditingKey::backTab:
            if (UIAlertView::visibleAlerts().empty() && UIActionSheet::visibleSheets().empty()) {
                moveFocus(key == EditingKey::backTab);
            }
            return;
        case EditingKey::escape: return pressCancel();
        case EditingKey::returnKey: {
            const auto responder = typingResponder();
            const unsigned modifiers = extend ? UIKeyCommand::shift : UIKeyCommand::none;
            if (responder && UIKeyCommand::perform(responder, UIKeyCommand::inputReturn, modifiers)) return;
            return insertText("\n");
        }
    }
}

std::optional<HostInput::TextInput> ViewTreeInput::textInput() const {
    const auto responder = typingResponder();
    if (!responder) return std::nullopt;
    Rect caret;
    if (const auto field = std::dynamic_pointer_cast<UITextField>(responder)) {
        caret = field->caretRect();
    } else if (const auto view = std::dynamic_pointer_cast<UITextView>(responder)) {
        caret = view->caretRect();  // the content's coordinates are the view's own
    }
    const Point topLeft = viewPointOnScreen(caret.origin, *responder);
    const Point bottomRight = viewPointOnScreen({caret.maxX(), caret.maxY()}, *responder);
    return TextInput{{topLeft, {bottomRight.x - topLeft.x, bottomRight.y - topLeft.y}}, takesDigitsOnly(responder), isSecure(responder)};
}

}  // namespace quenta
