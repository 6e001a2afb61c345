#include "Core/Utils/ScreenUtils.h"

#include <algorithm>
#include <string>

#include "Core/Utils/ConversationScreen.h"
#include "Core/Utils/DeviceDetection.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {

// Only what a telephone dials survives (digits, "+", "*", "#", and "," and ";" as pauses), so a
// number from the service cannot turn the URL into another one; "#" is escaped as a URL needs.
std::string dialString(std::string_view number) {
    std::string dialled;
    for (const char c : number) {
        if ((c >= '0' && c <= '9') || c == '+' || c == '*' || c == ',' || c == ';')
            dialled += c;
        else if (c == '#')
            dialled += "%23";
    }
    return dialled;
}

// Calls through the host's URL opener, or says why this device or desktop cannot.
void call(std::string_view scheme, std::string_view number) {
    if (DeviceDetection::isIPodTouch()) {
        ModalAlert::say("不能拨打电话！");
        return;
    }
    const std::string dialled = dialString(number);
    if (!UIApplication::sharedApplication().openURL(std::string(scheme) + dialled))
        ModalAlert::say("没有可以拨打电话的程序，请手动拨号：" + dialled);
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
