/*
 * Shows a wait panel whose bar creeps forward on a repeating timer, not by real progress. start
 * resets the bar and schedules the timer, incrementBar moves it a step per tick up to a cap, and
 * stop fills it and hides the panel.
 */
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"

#include <algorithm>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIProgressView.h"

namespace quenta {

namespace {
constexpr double kLabelShift = 15;  // how far the message moves into the hidden bar's place
}

HVWaitingView::HVWaitingView(Rect panel) : WaitPanelView(panel) {}

HVWaitingView::~HVWaitingView() { cancelTimer(); }

void HVWaitingView::setProgressHidden(bool hidden) {
    // Only a real change moves the label; otherwise hiding twice would shift it by 30 points
    // instead of 15.
    if (hidden != progressHidden_) {
        const auto& label = messageLabel();
        label->setFrame(label->frame().offsetBy(0, hidden ? kLabelShift : -kLabelShift));
    }
    progressHidden_ = hidden;
    progressBar()->setHidden(hidden);
}

void HVWaitingView::start() {
    spinner()->startAnimating();
    if (progressHidden_) {
        progressBar()->setHidden(true);
    } else {
        // A second start would otherwise leave the earlier timer running with its id lost.
        cancelTimer();
        // Each wait creeps from empty: a counter shared by every wait would show later waits
        // stuck at 60 % from their first tick.
        ticks_ = 0;
        progressBar()->setProgress(0);
        // Held weakly, so the timer does not keep the view alive.
        std::weak_ptr<UIView> weakSelf = weak_from_this();
        timer_ = RunLoop::main().scheduleRepeating(secondsDuration(kTickSeconds), [weakSelf] {
            if (auto self = std::static_pointer_cast<HVWaitingView>(weakSelf.lock())) self->incrementBar();
        });
    }
    setHidden(false);
}

void HVWaitingView::stop() {
    if (isHidden()) return;
    cancelTimer();
    progressBar()->setProgress(1);
    spinner()->stopAnimating();
    setHidden(true);
}

void HVWaitingView::incrementBar() {
    ticks_ = std::min(ticks_ + 1, kMaxTicks);
    // Tick 30 sets the bar to 0.3.
    progressBar()->setProgress(ticks_ / 100.0);
}

void HVWaitingView::cancelTimer() {
    // An id of 0 means no timer, so repeated calls are harmless.
    if (timer_ != 0) RunLoop::main().cancel(timer_);
    timer_ = 0;
}

}  // namespace quenta
