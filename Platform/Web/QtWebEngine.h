#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QRectF>

#include "Platform/UIKit/WebEngine.h"

class QWebEnginePage;
class QWebEngineView;
class QWindow;

namespace quenta {

class QtWebPage;

// A web engine on Qt WebEngine: one page per web view, rendered by the engine's own processes.
// Pages reach no local file from their scripts; a page script's alert is reported, not shown by Qt.
// A PDF shows its pages in the engine's PDF viewer, the only plugin it runs.
// The engine runs on Qt's event loop, which drives the main run loop in the program. Its start
// holds the main thread for a while, so in a window the first page waits for the window's next
// frame: the screen asking for it (with its spinner) is shown before the start; what is asked of
// the page meanwhile is done once it exists (the last load, the scripts' switch, the placement).
class QtWebEngine : public WebEngine {
public:
    // Before the Qt application is created: the settings the engine needs from the start.
    static void prepare();
    // Makes every web view created afterwards use this engine. The Qt application must exist.
    static void install();
    // Shows the pages placed on the screen in the window, over the screen's area that `toWindow`
    // turns into window pixels. Without it pages are rendered but never shown.
    static void showIn(QWindow* window, std::function<QRectF(Rect)> toWindow);
    // Why the engine cannot start in this process (its sandbox cannot run for the super user unless
    // the person running it turned the sandbox off); none when it can.
    static std::optional<std::string> startProblem();

    QtWebEngine();
    ~QtWebEngine() override;

    // Whether this engine's page exists (the engine has started for it).
    bool hasPage() const { return page_ != nullptr; }

    std::optional<std::string> unavailableReason() const override { return startProblem(); }
    void setEvents(WebEngineEvents* events) override;
    void setScriptsEnabled(bool enabled) override;
    void loadURL(const std::string& url) override;
    void loadHTML(const std::string& html) override;
    void loadData(const Bytes& data, const std::string& mimeType, const std::string& charset) override;
    bool canGoBack() const override;
    void goBack() override;
    void evaluate(const std::string& script, std::function<void(std::string)> done) override;
    // The page's own view, a native child of the window, follows the web view's area; the toasts'
    // rectangles are cut out of it.
    void setPlacement(std::optional<WebPlacement> placement) override;

private:
    friend class PageStarter;
    // Makes the page and does what was asked of it meanwhile.
    void makePage();
    // An own load of the page, kept for it while it does not exist yet.
    void load(std::function<void(QWebEnginePage&)> start);
    void place();

    std::unique_ptr<QtWebPage> page_;
    std::unique_ptr<QWebEngineView> view_;  // made at the first placement, before the page goes
    std::optional<WebPlacement> placed_;
    WebEngineEvents* events_ = nullptr;
    bool scriptsEnabled_ = true;
    std::function<void(QWebEnginePage&)> pendingLoad_;
};

}  // namespace quenta
