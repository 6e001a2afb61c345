#pragma once

#include <functional>
#include <optional>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/Geometry.h"

namespace quenta {

class Notification;

// Notifications of the platform's default centre about the on-screen keyboard. Their user info
// holds the keyboard's final frame in screen points (a Rect) and its animation's duration in
// seconds (a double).
inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

// The keyboard of the text inputs. On screen (the phone's, and the tests') it is kHeight points
// high across the bottom of the main screen; a hardware keyboard (the window at a desk, as the host
// chooses) covers nothing: its frame lies just below the screen's bottom edge, so screens that
// make room above the keyboard's top keep their layout. Either way it shows when a text input
// becomes first responder (will-show at once, did-show after kAnimationDuration on the main run
// loop; again for each text input that takes over) and hides when the last one resigns (will-hide,
// then did-hide). Main thread only.
class UIKeyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    enum class Kind { onScreen, hardware };

    static UIKeyboard& shared();

    bool isVisible() const { return visible_; }
    Kind kind() const { return kind_; }
    void setKind(Kind kind) { kind_ = kind; }
    // Where the keyboard is (or would be) on the screen.
    static Rect frame();
    // How much of the screen's bottom the keyboard covers while it shows: kHeight on screen, nothing
    // for a hardware keyboard.
    static double coveredHeight();
    // From a keyboard notification's user info: the animation's duration (kAnimationDuration when
    // absent) and the final frame in screen points (none when absent).
    static double animationDuration(const Notification& notification);
    static std::optional<Rect> endFrame(const Notification& notification);

    // From the text inputs: `becomeFirstResponder` makes the input first responder (the one before
    // it resigns on the way, which does not hide the keyboard); on success the keyboard shows.
    bool showForTextInput(const std::function<bool()>& becomeFirstResponder);
    void textInputDidResign();

    // Hidden, on screen, with no notification pending (tests).
    void reset();

private:
    UIKeyboard() = default;
    void post(const char* willName, const char* didName);

    Kind kind_ = Kind::onScreen;
    bool visible_ = false;
    bool handingOver_ = false;
    TimerId pendingDid_ = 0;
};

}  // namespace quenta
