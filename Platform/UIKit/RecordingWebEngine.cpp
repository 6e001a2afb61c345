/*
 * Stands in for a web engine by keeping a list of loads that doubles as the history. New loads
 * pass through started(), which records the load before announcing it, so a listener that looks at
 * loads() finds it there. No load finishes by itself: finishLoad() has to be called.
 */
#include "Platform/UIKit/RecordingWebEngine.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIWebView.h"

namespace quenta {

RecordingWebEngine* RecordingWebEngine::of(const UIWebView& view) {
    return dynamic_cast<RecordingWebEngine*>(&view.engine());
}

void RecordingWebEngine::started(Load load) {
    loads_.push_back(std::move(load));
    if (events_) events_->loadStarted();
}

void RecordingWebEngine::loadURL(const std::string& url) { started({Load::Kind::url, url, "", ""}); }

void RecordingWebEngine::loadHTML(const std::string& html) { started({Load::Kind::html, html, "", ""}); }

void RecordingWebEngine::loadData(const Bytes& data, const std::string& mimeType, const std::string& charset) {
    started({Load::Kind::data, std::string(data.begin(), data.end()), mimeType, charset});
}

void RecordingWebEngine::goBack() {
    if (!canGoBack()) return;
    // Going back drops the current load for good: A, B becomes A, and the return adds no record.
    loads_.pop_back();
    if (events_) events_->loadStarted();
}

void RecordingWebEngine::evaluate(const std::string& script, std::function<void(std::string)> done) {
    // The answer is looked up now and copied into the posted task, so a later answerScript() does
    // not change it.
    const auto answer = answers_.find(script);
    // Results come later, as a real engine gives them.
    RunLoop::main().post([done = std::move(done), result = answer == answers_.end() ? std::string() : answer->second] { done(result); });
}

void RecordingWebEngine::finishLoad(bool succeeded) {
    if (events_) events_->loadFinished(succeeded);
}

bool RecordingWebEngine::followLink(const std::string& url) {
    // Asked before anything is recorded, so a refused link, or one followed without a listener,
    // leaves the history as it was.
    if (!events_ || !events_->navigationAllowed(url)) return false;
    started({Load::Kind::url, url, "", ""});
    return true;
}

void RecordingWebEngine::raiseAlert(const std::string& message) {
    if (scriptsEnabled_ && events_) events_->javaScriptAlert(message);
}

}  // namespace quenta
