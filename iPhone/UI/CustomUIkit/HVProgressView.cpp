/*
 * Drives the overlay's bar and spinner, using the hidden flag to tell whether a wait is running.
 */
#include "iPhone/UI/CustomUIkit/HVProgressView.h"

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIProgressView.h"

namespace quenta {

void HVProgressView::setProgress(double progress) { progressBar()->setProgress(progress); }

void HVProgressView::start() {
    spinner()->startAnimating();
    setHidden(false);
}

void HVProgressView::stop() {
    // A repeated stop() leaves the bar as it is.
    if (isHidden()) return;
    progressBar()->setProgress(1);
    spinner()->stopAnimating();
    setHidden(true);
}

}  // namespace quenta
