#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/WebEngine.h"

namespace quenta {

class QtWebPage;

// A web engine on Qt WebEngine: one page per web view, rendered by the engine's own processes.
// Pages reach no local file from their scripts; a page script's alert is reported, not shown by Qt.
// The engine runs on Qt's event loop, which drives the main run loop in the program.
class QtWebEngine : public WebEngine {
public:
    // Before the Qt application is created: the settings the engine needs from the start.
    static void prepare();
    // Makes every web view created afterwards use this engine. The Qt application must exist.
    static void install();
    // Why the engine cannot start in this process (its sandbox cannot run for the super user unless
    // the person running it turned the sandbox off); none when it can.
    static std::optional<std::string> startProblem();

    QtWebEngine();
    ~QtWebEngine() override;

    std::optional<std::string> unavailableReason() const override { return startProblem(); }
    void setEvents(WebEngineEvents* events) override;
    void setScriptsEnabled(bool enabled) override;
    void loadURL(const std::string& url) override;
    void loadHTML(const std::string& html) override;
    void loadData(const Bytes& data, const std::string& mimeType, const std::string& charset) override;
    bool canGoBack() const override;
    void goBack() override;
    void evaluate(const std::string& script, std::function<void(std::string)> done) override;

private:
    std::unique_ptr<QtWebPage> page_;
};

}  // namespace quenta
