/*
 * Changes the shared caret flag; blink() also redraws the first responder, while restart()
 * requests no drawing.
 */
#include "Platform/UIKit/TextCaret.h"

#include "Platform/UIKit/UIView.h"

namespace quenta {

void TextCaret::blink() {
    on() = !on();
    if (const auto responder = UIView::currentFirstResponder()) responder->setNeedsDisplay();
}

void TextCaret::restart() { on() = true; }

}  // namespace quenta
