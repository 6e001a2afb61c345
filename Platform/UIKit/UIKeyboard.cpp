/*
 * Keeps track of whether the keyboard is up and turns changes of the focused text input into will
 * and did notifications. showForTextInput and textInputDidResign share two flags, so focus passing
 * between inputs posts a new show with no hide in between. Both end in post, which sends the will
 * half at once and leaves the did half to a single pending timer.
 */
#include "Platform/UIKit/UIKeyboard.h"

#include <string>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {

UIKeyboard& UIKeyboard::shared() {
    static UIKeyboard keyboard;
    return keyboard;
}

Rect UIKeyboard::frame() {
    const Rect screen = UIScreen::mainScreen().bounds();
    // On a screen 480 high the on-screen keyboard starts at 480 - 216 = 264, a hardware one at
    // 480.
    return {{screen.minX(), screen.maxY() - coveredHeight()}, {screen.size.width, kHeight}};
}

double UIKeyboard::coveredHeight() { return shared().kind() == Kind::hardware ? 0 : kHeight; }

double UIKeyboard::animationDuration(const Notification& notification) {
    const auto found = notification.userInfo().find(UIKeyboardAnimationDurationUserInfoKey);
    const auto* seconds = found == notification.userInfo().end() ? nullptr : std::any_cast<double>(&found->second);
    return seconds ? *seconds : kAnimationDuration;
}

std::optional<Rect> UIKeyboard::endFrame(const Notification& notification) {
    const auto found = notification.userInfo().find(UIKeyboardFrameEndUserInfoKey);
    const auto* onScreen = found == notification.userInfo().end() ? nullptr : std::any_cast<Rect>(&found->second);
    return onScreen ? std::optional<Rect>(*onScreen) : std::nullopt;
}

bool UIKeyboard::showForTextInput(const std::function<bool()>& becomeFirstResponder) {
    // The old input may report its resigning during the call; this flag makes textInputDidResign
    // ignore it.
    handingOver_ = true;
    const bool became = becomeFirstResponder();
    handingOver_ = false;
    if (!became) return false;
    visible_ = true;
    post(UIKeyboardWillShowNotification, UIKeyboardDidShowNotification);
    return true;
}

void UIKeyboard::textInputDidResign() {
    if (handingOver_ || !visible_) return;
    visible_ = false;
    post(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification);
}

void UIKeyboard::post(const char* willName, const char* didName) {
    const Dictionary userInfo{{UIKeyboardFrameEndUserInfoKey, frame()},
                              {UIKeyboardAnimationDurationUserInfoKey, kAnimationDuration}};
    // A did still waiting is dropped, so a hide soon after a show is not followed by a late
    // did-show.
    if (pendingDid_ != 0) RunLoop::main().cancel(pendingDid_);
    pendingDid_ = RunLoop::main().postAfter(secondsDuration(kAnimationDuration), [this, didName, userInfo] {
        pendingDid_ = 0;
        NotificationCenter::defaultCenter().post(Notification(didName, {}, userInfo));
    });
    // Posted after the timer is set, so an observer that changes the keyboard from here replaces
    // this did with its own.
    NotificationCenter::defaultCenter().post(Notification(willName, {}, userInfo));
}

void UIKeyboard::reset() {
    if (pendingDid_ != 0) RunLoop::main().cancel(pendingDid_);
    pendingDid_ = 0;
    kind_ = Kind::onScreen;
    visible_ = false;
    handingOver_ = false;
}

}  // namespace quenta
