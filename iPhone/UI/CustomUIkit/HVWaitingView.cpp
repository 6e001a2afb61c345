#include "iPhone/UI/CustomUIkit/HVWaitingView.h"

namespace quenta {

HVWaitingView::HVWaitingView(Rect) : UIView(Rect{0, 0, 320, 480}) { setHidden(true); }

void HVWaitingView::setMessageText(const std::string& text) { message_ = text; }

void HVWaitingView::start() { setHidden(false); }

void HVWaitingView::stop() { setHidden(true); }

}  // namespace quenta
