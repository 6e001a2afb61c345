/*
 * Shows a short message over a window for a limited time. show() builds the toast, places and adds
 * it if there is a window, enters it in one shared list and posts its removal on the main run
 * loop; dismissAll() takes toasts off the screen and the list earlier.
 */
#include "Platform/UIKit/UIToastView.h"

#include <cmath>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/ShownList.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIFont.h"

namespace quenta {

namespace {
ShownList<UIToastView>& shownToasts() {
    static ShownList<UIToastView> toasts;
    return toasts;
}
}  // namespace

// Unusable input falls back instead of failing: zero, negative, NaN or infinite durations become
// 0, and a position other than top or bottom becomes center.
UIToastView::UIToastView(std::string text, double duration, std::string position)
    : text_(std::move(text)),
      duration_(duration > 0 && std::isfinite(duration) ? duration : 0),
      position_(position == "top" || position == "bottom" ? std::move(position) : "center") {
    setBackgroundColor(UIColor::rgba(0, 0, 0, 0.7));
    layer().cornerRadius = 5;
    setUserInteractionEnabled(false);
}

void UIToastView::placeIn(const UIView& window) {
    // The height limit is large so that the box follows the wrapped text, while the width is held
    // to kMaxTextWidth.
    const Size text = sizeWithFont(text_, UIFont::systemFontOfSize(kFontSize), {kMaxTextWidth, 10000});
    const Size box{text.width + 2 * kPadding, text.height + 2 * kPadding};
    const Rect bounds = window.bounds();
    double y = (bounds.size.height - box.height) / 2;
    if (position_ == "top") y = kPadding * 8;
    if (position_ == "bottom") y = bounds.size.height - box.height - kPadding * 8;
    setFrame(makeRect((bounds.size.width - box.width) / 2, y, box.width, box.height));
}

void UIToastView::drawContent(Canvas& canvas) const {
    const TextStyle style{UIFont::systemFontOfSize(kFontSize), UIColor::white(1), UITextAlignment::center, UILineBreakMode::wordWrap};
    canvas.drawText(text_, style, UIEdgeInsets{kPadding, kPadding, kPadding, kPadding}.inset(bounds()));
}

std::shared_ptr<UIToastView> UIToastView::show(const std::shared_ptr<UIView>& window, std::string text,
                                               double duration, std::string position) {
    auto toast = std::make_shared<UIToastView>(std::move(text), duration, std::move(position));
    if (window) {
        toast->placeIn(*window);
        window->addSubview(toast);
    }
    // Without a window the toast is still listed and timed, just not on screen.
    shownToasts().add(toast);
    // The weak pointer keeps the timer from prolonging the toast's life; one already gone by then
    // needs no removal.
    RunLoop::main().postAfter(secondsDuration(toast->duration()), [weak = std::weak_ptr<UIToastView>(toast)] {
        const auto shown = weak.lock();
        if (!shown) return;
        shown->removeFromSuperview();
        shownToasts().remove(shown.get());
    });
    return toast;
}

std::vector<std::shared_ptr<UIToastView>> UIToastView::visibleToasts() { return shownToasts().all(); }

void UIToastView::dismissAll() {
    for (const auto& toast : shownToasts().all()) toast->removeFromSuperview();
    shownToasts().clear();
}

}  // namespace quenta
