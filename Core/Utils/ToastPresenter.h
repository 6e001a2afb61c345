#pragma once

#include <memory>
#include <string>

namespace quenta {

// Shows a transient text over the application's first window. There is one presenter for the
// whole program: the screens install theirs; until they do, and in tests, a RecordingToastPresenter
// keeps every toast instead. Called on the main thread.
class ToastPresenter {
public:
    static constexpr double kDefaultDuration = 2.0;
    static constexpr const char* kPositionCenter = "center";

    virtual ~ToastPresenter() = default;
    // `duration` in seconds; `position` names where it stands ("center").
    virtual void makeToast(const std::string& text, double duration, const std::string& position) = 0;

    // The installed presenter (a RecordingToastPresenter until another is installed).
    static std::shared_ptr<ToastPresenter> current();
    // Replaces the presenter; nullptr installs a fresh recording one.
    static void install(std::shared_ptr<ToastPresenter> presenter);
};

}  // namespace quenta
