/*
 * Turns finished touches and typing into changes on the check screen. A visible alert takes the
 * touch before the button can, and text edits change typed_ or marked_, then call show() to
 * rebuild the line.
 */
#include "tools/quenta/CheckScreenInput.h"

#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIAlertView.h"

namespace quenta::app {

void CheckScreenInput::touch(TouchPhase phase, Point location) {
    if (phase != TouchPhase::ended) return;
    const auto alerts = UIAlertView::visibleAlerts();
    if (!alerts.empty()) {
        const auto& top = alerts.back();
        const Rect box = top->frame();
        // Buttons are looked up in the alert's own coordinates: a touch at (130, 210) on a box at
        // (100, 200) becomes (30, 10).
        top->pressButton(top->buttonIndexAtPoint({location.x - box.minX(), location.y - box.minY()}));
        return;
    }
    const auto hit = UIWindow::hitTestScreen(location);
    if (!hit || !hit->isDescendantOfView(screen_.selectedButton.get())) return;
    // A blocking question: the window stays alive while it waits for the answer.
    screen_.overlay->setHidden(!ModalAlert::confirm("显示遮罩？Show the overlay?"));
}

void CheckScreenInput::insertText(const std::string& text) {
    typed_ += text;
    show();
}

void CheckScreenInput::setMarkedText(const std::string& text) {
    marked_ = text;
    show();
}

void CheckScreenInput::deleteBackward() {
    const size_t units = UnicodeText::utf16Length(typed_);
    // The guard keeps units - 1 from wrapping round on empty text.
    if (units > 0) typed_ = UnicodeText::utf16Prefix(typed_, units - 1);
    show();
}

// Typed "ab" with marked "ni" shows as "ab[ni]".
void CheckScreenInput::show() { screen_.typed->setText(marked_.empty() ? typed_ : typed_ + "[" + marked_ + "]"); }

}  // namespace quenta::app
