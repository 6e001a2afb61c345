#include "Platform/Host/ViewTreeInput.h"

#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

namespace {
using TouchPhase = HostInput::TouchPhase;

// Runs `type` on the first responder when it takes typing.
template <class Typing>
void typeInto(const Typing& type) {
    const auto responder = UIView::currentFirstResponder();
    if (const auto field = std::dynamic_pointer_cast<UITextField>(responder)) {
        type(*field);
    } else if (const auto view = std::dynamic_pointer_cast<UITextView>(responder)) {
        type(*view);
    }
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
    typeInto([&](auto& input) { input.insertText(text); });
}

void ViewTreeInput::deleteBackward() {
    typeInto([](auto& input) { input.deleteBackward(); });
}

}  // namespace quenta
