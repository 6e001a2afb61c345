#include "tools/quenta/CheckScreenInput.h"

#include "Core/Utils/UnicodeText.h"

namespace quenta::app {

void CheckScreenInput::touch(TouchPhase phase, Point location) {
    if (phase != TouchPhase::ended) return;
    const auto hit = UIWindow::hitTestScreen(location);
    if (hit && hit->isDescendantOfView(screen_.selectedButton.get())) screen_.overlay->setHidden(!screen_.overlay->isHidden());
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
    if (units > 0) typed_ = UnicodeText::utf16Prefix(typed_, units - 1);
    show();
}

void CheckScreenInput::show() { screen_.typed->setText(marked_.empty() ? typed_ : typed_ + "[" + marked_ + "]"); }

}  // namespace quenta::app
