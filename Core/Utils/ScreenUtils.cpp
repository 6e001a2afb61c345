/*
 * Reads the state of the key window and starts phone calls. getCurrentNavControllor() is the
 * common starting point: sizeOfDisplayArea() subtracts its bar, and publishShownConversation()
 * searches its stack. Both mobile calls go through call() with their own scheme, while dialTones()
 * builds its link separately to tell a string that cannot be dialled from a host that cannot open
 * it.
 */
#include "Core/Utils/ScreenUtils.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Core/Utils/ContactURLs.h"
#include "Core/Utils/ConversationScreen.h"
#include "Core/Utils/DeviceDetection.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/ShownConversation.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {

// Calls through the host's URL opener, or says that it cannot: on a device without a phone, for a
// number that is not a plain number (it would add dial codes to the call), or where the host has
// nothing that opens the call (a desktop without a telephone program).
void call(std::string_view scheme, std::string_view number) {
    const auto url = ContactURLs::dialURL(scheme, number);
    // The order matters: the link is tested before it is dereferenced, and the opener, which has
    // the side effect, is asked last.
    if (DeviceDetection::isIPodTouch() || !url || !UIApplication::sharedApplication().openURL(*url)) {
        ModalAlert::say("不能拨打电话！");
    }
}

}  // namespace

void ScreenUtils::dialTones(std::string_view dialString) {
    const auto url = ContactURLs::toneDialURL(dialString);
    if (DeviceDetection::isIPodTouch() || !url) {
        ModalAlert::say("不能拨打电话！");
        return;
    }
    // A link exists by now, so a refusal means that the host did not open it. The message leaves
    // out the scheme and shows the rest for dialling by hand.
    if (!UIApplication::sharedApplication().openURL(*url))
        ModalAlert::say("没有可以拨打电话的程序，请手动拨号：" + url->substr(std::string_view("tel:").size()));
}

std::shared_ptr<UINavigationController> ScreenUtils::getCurrentNavControllor() {
    const auto window = UIWindow::keyWindow();
    // A cast of null or of another controller type gives null, so a window without tabs falls
    // through to the empty result.
    const auto tabs = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    return tabs ? std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController()) : nullptr;
}

bool ScreenUtils::isKeyboardVisible() {
    const auto window = UIWindow::keyWindow();
    const auto responder = UIView::currentFirstResponder();
    // A first responder outside the key window does not count.
    return window && responder && responder->isDescendantOfView(window.get());
}

Size ScreenUtils::sizeOfDisplayArea() {
    const Size frame = UIApplication::sharedApplication().applicationFrame().size;
    const auto navigation = getCurrentNavControllor();
    // Without a navigation controller the whole frame is free; with a bar of 44, a frame height of
    // 480 leaves 436.
    const double barHeight = navigation ? navigation->navigationBar()->frame().size.height : 0;
    return {frame.width, frame.height - barHeight};
}

void ScreenUtils::publishShownConversation() {
    std::optional<std::string> shown;
    if (const auto navigation = getCurrentNavControllor()) {
        const auto& stack = navigation->viewControllers();
        // The top of the stack is its last element, hence the reverse search. Other screens above
        // a conversation are passed over: with list, conversation and details pushed in that
        // order, the conversation is still the one published.
        const auto topmost = std::find_if(stack.rbegin(), stack.rend(), [](const auto& controller) {
            return dynamic_cast<const ConversationScreen*>(controller.get()) != nullptr;
        });
        if (topmost != stack.rend()) shown = dynamic_cast<const ConversationScreen&>(**topmost).conversationDialogId();
    }
    // Runs without a match too, so that an earlier conversation does not stay published.
    ShownConversation::publish(std::move(shown));
}

void ScreenUtils::mobileCall(std::string_view number) { call("tel:", number); }

void ScreenUtils::mobileCallAsk(std::string_view number) { call("telprompt:", number); }

}  // namespace quenta
