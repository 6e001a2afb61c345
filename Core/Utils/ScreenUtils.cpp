#include "Core/Utils/ScreenUtils.h"

#include <algorithm>
#include <string>

#include "Core/Utils/ConversationScreen.h"
#include "Core/Utils/DeviceDetection.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {

// Digits after an optional "+": nothing else may reach the dialler (no "*", "#", pauses or URL
// syntax from a card's text).
bool isDialable(std::string_view number) {
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Calls through the host's URL opener, or says why this device cannot, or this number cannot be called.
void call(std::string_view scheme, std::string_view number) {
    const std::string cleaned = Utils::filterMobileNumber(number);
    if (DeviceDetection::isIPodTouch() || !isDialable(cleaned)) {
        ModalAlert::say("不能拨打电话！");
        return;
    }
    UIApplication::sharedApplication().openURL(std::string(scheme) + cleaned);
}

}  // namespace

std::shared_ptr<UINavigationController> ScreenUtils::getCurrentNavControllor() {
    const auto window = UIWindow::keyWindow();
    const auto tabs = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    return tabs ? std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController()) : nullptr;
}

bool ScreenUtils::isKeyboardVisible() {
    const auto window = UIWindow::keyWindow();
    const auto responder = UIView::currentFirstResponder();
    return window && responder && responder->isDescendantOfView(window.get());
}

Size ScreenUtils::sizeOfDisplayArea() {
    const Size frame = UIApplication::sharedApplication().applicationFrame().size;
    const auto navigation = getCurrentNavControllor();
    const double barHeight = navigation ? navigation->navigationBar()->frame().size.height : 0;
    return {frame.width, frame.height - barHeight};
}

bool ScreenUtils::isInChat(bool single) {
    const auto navigation = getCurrentNavControllor();
    if (!navigation) return false;
    const auto& stack = navigation->viewControllers();
    return std::any_of(stack.begin(), stack.end(), [single](const auto& controller) {
        const auto* screen = dynamic_cast<const ConversationScreen*>(controller.get());
        return screen && screen->isSingleConversation() == single;
    });
}

void ScreenUtils::mobileCall(std::string_view number) { call("tel:", number); }

void ScreenUtils::mobileCallAsk(std::string_view number) { call("telprompt:", number); }

}  // namespace quenta
