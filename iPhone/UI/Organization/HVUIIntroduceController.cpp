/*
 * Shows the page at url_ in a web view filling the screen, with a spinner centred over it.
 * viewDidLoad starts the spinner and the request, so setUrl has to be called before the view
 * loads. From then on the web view's delegate calls drive the spinner: a starting load turns it
 * on, and an ending or failing one asks stopSoon to turn it off a little later. pendingStop_ holds
 * the one outstanding stop timer, or 0.
 */
#include "iPhone/UI/Organization/HVUIIntroduceController.h"

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

using namespace std::chrono_literals;

HVUIIntroduceController::~HVUIIntroduceController() {
    if (pendingStop_) RunLoop::main().cancel(pendingStop_);
    if (webview_) webview_->setDelegate({});
}

void HVUIIntroduceController::viewDidLoad() {
    webview_ = std::make_shared<UIWebView>();
    webview_->setFrame(view()->bounds());
    webview_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    webview_->setDelegate(std::dynamic_pointer_cast<UIWebViewDelegate>(shared_from_this()));
    view()->addSubview(webview_);
    activityIndicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    const Size size = activityIndicatorView_->frame().size;
    const Size area = webview_->bounds().size;
    activityIndicatorView_->setFrame({(area.width - size.width) / 2, (area.height - size.height) / 2, size.width, size.height});
    webview_->addSubview(activityIndicatorView_);
    activityIndicatorView_->startAnimating();
    webview_->loadRequest(url_);
}

void HVUIIntroduceController::loadingWaiting(bool loading) {
    if (loading) {
        activityIndicatorView_->startAnimating();
    } else {
        activityIndicatorView_->stopAnimating();
    }
}

void HVUIIntroduceController::webViewDidStartLoad(UIWebView&) {
    // A load that begins within 100 ms of the last one's end keeps the spinner turning; the old
    // timer would otherwise stop it mid-load.
    if (pendingStop_) RunLoop::main().cancel(pendingStop_);
    pendingStop_ = 0;
    loadingWaiting(true);
}

void HVUIIntroduceController::webViewDidFinishLoad(UIWebView&) { stopSoon(); }

void HVUIIntroduceController::didFailLoadWithError(UIWebView&) { stopSoon(); }

void HVUIIntroduceController::stopSoon() {
    if (pendingStop_) RunLoop::main().cancel(pendingStop_);
    pendingStop_ = RunLoop::main().postAfter(100ms, [weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<HVUIIntroduceController>(weak.lock())) {
            self->pendingStop_ = 0;
            self->loadingWaiting(false);
        }
    });
}

}  // namespace quenta
