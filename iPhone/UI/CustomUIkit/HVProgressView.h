#pragma once

#include "iPhone/UI/CustomUIkit/WaitPanelView.h"

namespace quenta {

// The waiting overlay with a progress bar its owner drives with real progress values. Hidden
// until start(). Main thread only.
class HVProgressView : public WaitPanelView {
public:
    using WaitPanelView::WaitPanelView;

    // Passes the value (0 to 1) to the bar.
    void setProgress(double progress);
    // Starts the spinner and shows the overlay.
    void start();
    // When shown: the bar fills, the spinner stops and the overlay hides.
    void stop();
};

}  // namespace quenta
