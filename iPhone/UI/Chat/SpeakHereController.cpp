/*
 * Turns start and stop requests into tasks on the main run loop that act on one shared recorder.
 * beginRecord() works as a toggle: it hands over to stopRecord() while the recorder runs, and
 * otherwise posts a start. The tasks hold the recorder weakly, so one that runs after the recorder
 * is gone does nothing.
 */
#include "iPhone/UI/Chat/SpeakHereController.h"

#include <cstdio>

#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioSession.h"

namespace quenta {

namespace {

std::string lastPartAfter(const std::string& text, char separator) {
    const size_t at = text.rfind(separator);
    return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace

SpeakHereController::SpeakHereController() = default;

SpeakHereController::~SpeakHereController() { recorder_->stopRecord(); }

void SpeakHereController::beginRecord(const std::string& name) {
    if (recorder_->isRunning()) {
        stopRecord();
        return;
    }
    std::weak_ptr<AQRecorder> weak = recorder_;
    // The file name is cut before posting: "a/b=c.wav" gives "b=c.wav" and then "c.wav", while a
    // name without separators stays whole.
    RunLoop::main().post([weak, fileName = lastPartAfter(lastPartAfter(name, '/'), '=')] {
        const auto recorder = weak.lock();
        if (!recorder) return;
        const auto path = CoreUtils::getDocumentFullName(fileName);
        // A name ending in a separator leaves an empty file name, which is reported without
        // starting the recorder.
        const auto failure = path.empty() || fileName.empty()
                                 ? std::optional<std::string>("AudioFileCreateWithURL failed (" + fileName + ")")
                                 : recorder->startRecord(path);
        if (failure) std::fprintf(stderr, "Error: %s\n", failure->c_str());
    });
}

void SpeakHereController::stopRecord() {
    std::weak_ptr<AQRecorder> weak = recorder_;
    RunLoop::main().post([weak] {
        if (const auto recorder = weak.lock()) recorder->stopRecord();
    });
    AudioSession::sharedInstance().overrideOutputAudioPort(AudioSession::RouteOverride::speaker);
}

}  // namespace quenta
