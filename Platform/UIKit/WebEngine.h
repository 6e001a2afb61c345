#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/Geometry.h"

namespace quenta {

// What a web engine reports to the web view that owns it, on the main thread.
class WebEngineEvents {
public:
    virtual ~WebEngineEvents() = default;
    // A navigation the page itself starts (a link, a redirect, a script): whether it may go on.
    virtual bool navigationAllowed(const std::string& url) = 0;
    virtual void loadStarted() = 0;
    virtual void loadFinished(bool succeeded) = 0;
    // A page script called alert(); the script does not wait for an answer.
    virtual void javaScriptAlert(const std::string& message) = 0;
};

// Where a page shows on the screen, in points: its area less the rectangles of the toasts drawn
// over it, through which the screen's own drawing shows.
struct WebPlacement {
    Rect area;
    std::vector<Rect> cutOuts;

    bool operator==(const WebPlacement&) const = default;
};

// The seam between UIWebView and what renders pages: Qt WebEngine in the program, a recording
// engine in headless tests. Loads asked for here are the web view's own and already allowed.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    // Why the engine cannot show pages; none when it works.
    virtual std::optional<std::string> unavailableReason() const { return std::nullopt; }
    // The receiver of the engine's reports (the web view, which outlives its engine).
    virtual void setEvents(WebEngineEvents* events) = 0;
    virtual void setScriptsEnabled(bool enabled) = 0;
    virtual void loadURL(const std::string& url) = 0;
    // An HTML text with no base address: it reaches no local file.
    virtual void loadHTML(const std::string& html) = 0;
    // Raw bytes of the MIME type in the named charset.
    virtual void loadData(const Bytes& data, const std::string& mimeType, const std::string& charset) = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    // Runs the script in the page and gives its result as text ("" for none) on the main thread.
    virtual void evaluate(const std::string& script, std::function<void(std::string)> done) = 0;
    // Where the page shows on the screen; none: it does not show (its view is off the screen or
    // something stands in front of it).
    virtual void setPlacement(std::optional<WebPlacement> placement) = 0;
};

// Makes the engine of every web view created afterwards; none set: a recording engine.
using WebEngineFactory = std::function<std::unique_ptr<WebEngine>()>;
void setWebEngineFactory(WebEngineFactory factory);
std::unique_ptr<WebEngine> makeWebEngine();

}  // namespace quenta
