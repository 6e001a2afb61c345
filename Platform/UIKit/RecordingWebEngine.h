#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/UIKit/WebEngine.h"

namespace quenta {

class UIWebView;

// A web engine that renders nothing: it records what it was asked to load and lets a test (or the
// gallery) play the engine's part: finish or fail a load, follow a link, raise a script alert,
// answer scripts.
class RecordingWebEngine : public WebEngine {
public:
    struct Load {
        enum class Kind { url, html, data };
        Kind kind = Kind::url;
        std::string content;  // the URL, the HTML text or the bytes
        std::string mimeType;
        std::string charset;
    };

    // The engine of a web view, for a test to drive; nullptr when it has another engine.
    static RecordingWebEngine* of(const UIWebView& view);

    void setEvents(WebEngineEvents* events) override { events_ = events; }
    void setScriptsEnabled(bool enabled) override { scriptsEnabled_ = enabled; }
    void loadURL(const std::string& url) override;
    void loadHTML(const std::string& html) override;
    void loadData(const Bytes& data, const std::string& mimeType, const std::string& charset) override;
    bool canGoBack() const override { return loads_.size() > 1; }
    void goBack() override;
    void evaluate(const std::string& script, std::function<void(std::string)> done) override;
    void setPlacement(std::optional<WebPlacement> placement) override { placement_ = std::move(placement); }

    const std::vector<Load>& loads() const { return loads_; }
    bool scriptsEnabled() const { return scriptsEnabled_; }
    const std::optional<WebPlacement>& placement() const { return placement_; }

    // The engine's part.
    void finishLoad(bool succeeded = true);
    // A link of the page: loaded (and kept in the history) only when the web view allows it.
    bool followLink(const std::string& url);
    void raiseAlert(const std::string& message);
    // What a script gives when evaluated ("" when not set).
    void answerScript(const std::string& script, std::string answer) { answers_[script] = std::move(answer); }

private:
    void started(Load load);

    WebEngineEvents* events_ = nullptr;
    bool scriptsEnabled_ = true;
    std::vector<Load> loads_;
    std::map<std::string, std::string> answers_;
    std::optional<WebPlacement> placement_;
};

}  // namespace quenta
