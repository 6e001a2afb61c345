#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Clock.h"

namespace quenta {

// Gives the user's own card a new head picture for a card screen without holding the main loop:
// the picture is sent in the background and the screen hears on the main loop when the upload
// failed or took more than a minute (a later end of the work is then ignored), and when the
// service's answer to the photo synchronisation has not come a minute after the upload. The
// screen reports that answer (its "HVNOTIFY_SELFCARD_HEADER_REFRESH") with answerArrived().
// Destroying the object, with its screen, drops whatever was still to come. Main thread only.
class OwnHeadImageChange {
public:
    static constexpr Duration kUploadTimeout = std::chrono::seconds(60);
    static constexpr Duration kAnswerTimeout = std::chrono::seconds(60);

    struct Handlers {
        // The picture is on the service and the stored own card shows it.
        std::function<void()> uploaded;
        std::function<void()> uploadFailed;
        std::function<void()> answerTimedOut;
    };

    OwnHeadImageChange();
    ~OwnHeadImageChange();
    OwnHeadImageChange(const OwnHeadImageChange&) = delete;
    OwnHeadImageChange& operator=(const OwnHeadImageChange&) = delete;

    // Sends the PNG bytes; a change still running is dropped first.
    void start(Bytes png, Handlers handlers);
    void answerArrived();
    bool isRunning() const;

private:
    struct State;
    void drop();

    std::shared_ptr<State> state_;
};

}  // namespace quenta
