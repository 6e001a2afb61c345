/*
 * Shows web pages through an engine that draws outside the view tree. A load passes the address
 * check, where there is an address, and then the check that the engine works; the engine's events
 * come back to the view, which forwards them to a weakly held delegate. Separately, placeAll()
 * goes through a list of living views and tells each engine where its page may be on screen, or
 * that it has no place. That list holds raw pointers, so construction and destruction must keep it
 * exact.
 */
#include "Platform/UIKit/UIWebView.h"

#include <algorithm>
#include <filesystem>

#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/RecordingWebEngine.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {
namespace {

// The web views alive, for placeAll (main thread).
std::vector<UIWebView*>& liveWebViews() {
    static std::vector<UIWebView*> views;
    return views;
}

WebEngineFactory& engineFactory() {
    static WebEngineFactory factory;
    return factory;
}

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The file a "file://" address names, normalised, with escapes read; none when it is not a plain
// absolute path.
std::optional<std::filesystem::path> filePath(const std::string& url) {
    std::string path = PercentEscapes::replacePercentEscapes(url.substr(std::string_view("file://").size()));
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return std::nullopt;
    if (const auto mark = path.find_first_of("?#"); mark != std::string::npos) path.erase(mark);
    return std::filesystem::path(path).lexically_normal();
}

// The window holding the view; none when its topmost view is no window.
const UIWindow* windowHolding(const UIView& view) {
    // shared_from_this() needs the view to be held by a shared_ptr already, so this cannot be used
    // from a constructor.
    std::shared_ptr<const UIView> top = view.shared_from_this();
    while (const auto up = top->superview()) top = up;
    return dynamic_cast<const UIWindow*>(top.get());
}

// The view's bounds on the screen, for a view inside `window`.
std::optional<Rect> screenArea(const UIView& view, const UIWindow& window) {
    const auto area = view.convertRectToView(view.bounds(), nullptr);  // in the window
    if (!area) return std::nullopt;
    // A view at (10, 20) in a window whose frame starts at (0, 40) is at (10, 60) on the screen.
    return area->offsetBy(window.frame().origin.x, window.frame().origin.y);
}

}  // namespace

void setWebEngineFactory(WebEngineFactory factory) { engineFactory() = std::move(factory); }

std::unique_ptr<WebEngine> makeWebEngine() {
    if (engineFactory()) {
        // A factory that returns null is treated like none at all: the recording engine takes
        // over, so callers always get an engine.
        if (auto engine = engineFactory()()) return engine;
    }
    return std::make_unique<RecordingWebEngine>();
}

UIWebView::UIWebView() : engine_(makeWebEngine()) {
    engine_->setEvents(this);
    liveWebViews().push_back(this);
}

UIWebView::~UIWebView() {
    // Detached first, so the engine holds no pointer to a view that is being destroyed.
    engine_->setEvents(nullptr);
    std::erase(liveWebViews(), this);
}

std::optional<WebPlacement> UIWebView::screenPlacement() const {
    const auto* window = windowHolding(*this);
    if (!window || !window->isShown()) return std::nullopt;
    // Alerts and sheets are drawn over every window.
    if (!UIAlertView::visibleAlerts().empty() || !UIActionSheet::visibleSheets().empty()) return std::nullopt;
    const auto area = screenArea(*this, *window);
    if (!area || area->size.isEmpty()) return std::nullopt;
    // Only the centre is tested: a view covering it takes the page away, while one over a corner
    // does not. The web view's own subviews count as part of it.
    const auto front = UIWindow::hitTestScreen(area->center());
    if (!front || !front->isDescendantOfView(this)) return std::nullopt;
    // Toasts take no touches, so the page stays; the screen shows them through holes in it.
    WebPlacement placement{*area, {}};
    const auto stack = UIWindow::windows();  // back to front
    const auto pageWindow = std::find_if(stack.begin(), stack.end(), [&](const auto& shown) { return shown.get() == window; });
    for (const auto& toast : UIToastView::visibleToasts()) {
        const auto* toastWindow = windowHolding(*toast);
        // Looks only from the page's window forward, so a toast in a window behind cuts no hole. A
        // toast in no window matches nothing here, which keeps the null toastWindow from being
        // dereferenced below.
        const bool over = std::any_of(pageWindow, stack.end(), [&](const auto& shown) { return shown.get() == toastWindow; });
        const auto cut = over ? screenArea(*toast, *toastWindow) : std::nullopt;
        // Holes are clipped to the page: with a page from y 100 to 400 and a toast from 350 to
        // 450, the hole runs from 350 to 400.
        if (cut && !cut->intersection(*area).size.isEmpty()) placement.cutOuts.push_back(cut->intersection(*area));
    }
    return placement;
}

void UIWebView::placeAll() {
    for (UIWebView* view : liveWebViews()) view->engine_->setPlacement(view->screenPlacement());
}

std::string UIWebView::unavailableText() const {
    const auto reason = engine_->unavailableReason();
    // An empty text means the engine works; engineWorks() relies on this.
    return reason ? "无法显示网页：" + *reason : std::string();
}

// The label saying why is added on the first load, once the view is shared.
bool UIWebView::engineWorks() {
    const std::string text = unavailableText();
    if (text.empty()) return true;
    // Any label among the subviews counts as the notice, so repeated loads do not pile up labels.
    // The delegate still hears of each failed load.
    const bool shown = std::any_of(subviews().begin(), subviews().end(),
                                   [](const auto& view) { return dynamic_cast<UILabel*>(view.get()) != nullptr; });
    if (!shown) {
        auto label = std::make_shared<UILabel>();
        label->setFrame(bounds());
        label->setAutoresizingMask(flexibleWidth | flexibleHeight);
        label->setNumberOfLines(0);
        label->setTextAlignment(UITextAlignment::center);
        label->setText(text);
        addSubview(label);
    }
    if (const auto delegate = delegate_.lock()) delegate->didFailLoadWithError(*this);
    return false;
}

void UIWebView::setScriptsEnabled(bool enabled) { engine_->setScriptsEnabled(enabled); }

bool UIWebView::allows(const std::string& url) const {
    if (startsWith(url, "http://") || startsWith(url, "https://")) return true;
    if (!startsWith(url, "file://") || readableFolder_.empty()) return false;
    const auto file = filePath(url);
    if (!file) return false;
    const auto folder = std::filesystem::path(readableFolder_).lexically_normal();
    // With the folder "/data/web", "/data/web/a/b.html" gives "a/b.html" and passes,
    // "/data/other/x" gives "../other/x" and fails, and the folder itself gives "." and fails.
    // Comparing path parts also keeps out "/data/website/x", which a text prefix would let in. The
    // result is empty when one path is absolute and the other relative.
    const auto inside = file->lexically_relative(folder);
    return !inside.empty() && *inside.begin() != ".." && *inside.begin() != ".";
}

bool UIWebView::loadRequest(const std::string& url) {
    if (!allows(url)) {
        if (const auto delegate = delegate_.lock()) delegate->didFailLoadWithError(*this);
        return false;
    }
    if (!engineWorks()) return false;
    engine_->loadURL(url);
    return true;
}

void UIWebView::loadHTMLString(const std::string& html) {
    // Content handed over directly has no address, so allows() is not asked, here or in
    // loadData().
    if (engineWorks()) engine_->loadHTML(html);
}

void UIWebView::loadData(const Bytes& data, const std::string& mimeType, const std::string& charset) {
    if (engineWorks()) engine_->loadData(data, mimeType, charset);
}

bool UIWebView::canGoBack() const { return engine_->canGoBack(); }

void UIWebView::goBack() { engine_->goBack(); }

void UIWebView::evaluateJavaScript(const std::string& script, std::function<void(std::string)> done) {
    engine_->evaluate(script, std::move(done));
}

void UIWebView::loadStarted() {
    // Set before the delegate is told, so it finds the new loading state if it asks.
    loading_ = true;
    if (const auto delegate = delegate_.lock()) delegate->webViewDidStartLoad(*this);
}

void UIWebView::loadFinished(bool succeeded) {
    loading_ = false;
    // Locking once keeps the delegate alive until its call returns.
    const auto delegate = delegate_.lock();
    if (!delegate) return;
    if (succeeded) {
        delegate->webViewDidFinishLoad(*this);
    } else {
        delegate->didFailLoadWithError(*this);
    }
}

void UIWebView::javaScriptAlert(const std::string& message) {
    // The alert has no delegate, so nothing here hears it close. While it is among the visible
    // alerts, screenPlacement() gives no place, so placeAll() takes the page off the screen.
    std::make_shared<UIAlertView>("", message, std::weak_ptr<UIAlertViewDelegate>(), "知道了", std::vector<std::string>{})->show();
}

}  // namespace quenta
