#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WebEngine.h"

namespace quenta {

class UIWebView;

// What a web view tells its delegate; every method is optional.
class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual void webViewDidStartLoad(UIWebView&) {}
    virtual void webViewDidFinishLoad(UIWebView&) {}
    virtual void didFailLoadWithError(UIWebView&) {}
};

// A view that shows web pages, HTML texts and documents through a web engine (WebEngine.h).
// What it loads is kept to http and https addresses and, for a file address, to files inside the
// folder it is allowed to read (none unless set): a page cannot lead it to other local files or
// other schemes. A page script's alert() becomes an alert with an empty title, the script's message
// and the single button "知道了". Where the engine cannot start, the view shows a label saying why
// instead of staying blank, and its loads fail at once. Main thread only.
class UIWebView : public UIView, private WebEngineEvents {
public:
    UIWebView();
    ~UIWebView() override;

    void setDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    // Scripts of the pages shown (on by default; off for documents received from others).
    void setScriptsEnabled(bool enabled);
    // The only folder whose files may be loaded (empty: none).
    void setReadableFolder(std::string folder) { readableFolder_ = std::move(folder); }

    // Loads the address unless the rule above refuses it (then the load fails at once); returns
    // whether it was loaded.
    bool loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html);
    void loadData(const Bytes& data, const std::string& mimeType, const std::string& charset);
    bool canGoBack() const;
    void goBack();
    bool isLoading() const { return loading_; }
    // The script's result as text, given later on the main thread.
    void evaluateJavaScript(const std::string& script, std::function<void(std::string)> done);

    // Whether the rule lets the view load the address.
    bool allows(const std::string& url) const;
    WebEngine& engine() const { return *engine_; }
    // The text shown in place of pages when the engine cannot start (empty when it works).
    std::string unavailableText() const;

    // Where the page shows on the screen: the view's area while it is in a shown window and a touch
    // at its middle would land on it and no alert or sheet is shown, less the toasts over it; none
    // otherwise.
    std::optional<WebPlacement> screenPlacement() const;
    // Tells the engine of every web view where its page shows now: the host calls it after each
    // turn of the main loop, so pages follow pushes, alerts and sheets.
    static void placeAll();

private:
    bool navigationAllowed(const std::string& url) override { return allows(url); }
    void loadStarted() override;
    void loadFinished(bool succeeded) override;
    void javaScriptAlert(const std::string& message) override;
    // Without a working engine a load fails at once.
    bool engineWorks();

    std::unique_ptr<WebEngine> engine_;
    std::weak_ptr<UIWebViewDelegate> delegate_;
    std::string readableFolder_;
    bool scalesPageToFit_ = false;
    bool loading_ = false;
};

}  // namespace quenta
