#pragma once

#include <string>

#include "Platform/Foundation/TimerQueue.h"
#include "iPhone/UI/CustomUIkit/WaitPanelView.h"

namespace quenta {

// The standard overlay of a wait: a panel with a spinner, a message and a progress bar that creeps
// forward on its own (one hundredth every 0.35 s, up to 60 %) while the wait lasts. The overlay
// covers (0, 0, 320, 480) of its superview and takes the touches there; the panel sits where the
// rectangle given says. Hidden until start(). The owner adds it once and calls start() and stop()
// around each wait. Main thread only; the timer runs on the main run loop.
class HVWaitingView : public WaitPanelView {
public:
    static constexpr double kTickSeconds = 0.35;
    static constexpr int kMaxTicks = 60;

    explicit HVWaitingView(Rect panel);
    ~HVWaitingView() override;

    bool progressHidden() const { return progressHidden_; }
    // Hiding the bar moves the message down 15 points into its place; showing it moves it back.
    void setProgressHidden(bool hidden);
    // Shows the overlay, the spinner running; unless the bar is hidden the bar creeps again from
    // empty (a second start replaces the timer).
    void start();
    // When shown: the timer stops, the bar fills, the spinner stops and the overlay hides.
    void stop();
    // One tick of the creeping bar.
    void incrementBar();

private:
    void cancelTimer();

    bool progressHidden_ = false;
    TimerId timer_ = 0;
    int ticks_ = 0;
};

}  // namespace quenta
