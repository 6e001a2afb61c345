/*
 * Shows a letter that fades in and, through a timer restarted by each flash, fades out again;
 * flashes at 0 s and 0.6 s start the fade-out at 1.6 s.
 */
#include "iPhone/UI/Contacts/ContactLetterFlash.h"

#include <chrono>

#include "Platform/UIKit/UIImage.h"

namespace quenta {

ContactLetterFlash::ContactLetterFlash(Rect frame) : UIImageView(frame) {
    setImage(UIImage::imageNamed("scroll_highlight"));
    setAlpha(0);
    titleLabel_ = std::make_shared<UILabel>(Rect{0, 0, frame.size.width, frame.size.height});
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setTextAlignment(UITextAlignment::center);
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(30));
    titleLabel_->setTextColor(UIColor::white(1));
    addSubview(titleLabel_);
}

ContactLetterFlash::~ContactLetterFlash() {
    // The timer's closure holds a plain this, so a pending one must not outlive the view.
    if (hide_) RunLoop::main().cancel(*hide_);
}

void ContactLetterFlash::flash(const std::string& text) {
    if (hide_) RunLoop::main().cancel(*hide_);
    titleLabel_->setText(text);
    UIView::animateWithDuration(kFade, 0, 0, [this] { setAlpha(1); });
    hide_ = RunLoop::main().postAfter(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(kHold)), [this] {
        // The timer has fired, so its id is dropped and no later call tries to cancel it.
        hide_.reset();
        hiddenLabel();
    });
}

void ContactLetterFlash::hiddenLabel() {
    UIView::animateWithDuration(kFade, 0, 0, [this] { setAlpha(0); });
}

}  // namespace quenta
