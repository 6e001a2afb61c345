#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWebView.h"

namespace quenta {

// One web page of the service over the whole screen, with a spinner while it loads (stopped 0.1 s
// after a load ends or fails). Main thread only.
class HVUIIntroduceController : public UIViewController, public UIWebViewDelegate {
public:
    ~HVUIIntroduceController() override;

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }

    void viewDidLoad() override;
    void loadingWaiting(bool loading);

    void webViewDidStartLoad(UIWebView&) override;
    void webViewDidFinishLoad(UIWebView&) override;
    void didFailLoadWithError(UIWebView&) override;

    const std::shared_ptr<UIWebView>& webview() const { return webview_; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }

private:
    void stopSoon();

    std::string url_;
    std::shared_ptr<UIWebView> webview_;
    std::shared_ptr<UIActivityIndicatorView> activityIndicatorView_;
    TimerId pendingStop_ = 0;
};

}  // namespace quenta
