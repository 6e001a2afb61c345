#pragma once

#include <memory>
#include <string_view>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UINavigationController;

// What the screens ask of the window they are shown in: the navigation stack of the current tab,
// the keyboard, the room left for a screen, and phone calls. Part of the UI helpers library, which
// links the view toolkit; the client core below the screens does not.
class ScreenUtils {
public:
    // The selected tab's navigation controller of the key window's tab bar controller, on which
    // screens are pushed; none when the key window shows no tabs or the tab is no navigation
    // controller.
    static std::shared_ptr<UINavigationController> getCurrentNavControllor();
    // True when the key window holds the first responder.
    static bool isKeyboardVisible();
    // The application frame's size less the height of the current navigation bar.
    static Size sizeOfDisplayArea();
    // Publishes (ShownConversation) the conversation of the topmost conversation screen on the
    // current tab's navigation stack, none when it holds none; see ConversationScreen. A
    // conversation screen calls it when it appears and when it disappears: the stack and the tab
    // have their new state by then.
    static void publishShownConversation();
    // Opens "tel:" (mobileCallAsk: "telprompt:", the phone asks first) with the number cleaned by
    // filterMobileNumber; a device that cannot call, a number that is not digits with an optional
    // leading "+" (ContactURLs::dialURL), or a host that cannot open the call says "不能拨打电话！"
    // instead.
    static void mobileCall(std::string_view number);
    // Dials a dial string the service gives (ContactURLs::toneDialURL): a device that cannot call,
    // or a string with nothing to dial, says "不能拨打电话！"; a desktop with no program for
    // telephone links says so, with what to dial by hand.
    static void dialTones(std::string_view dialString);
    static void mobileCallAsk(std::string_view number);
};

}  // namespace quenta
