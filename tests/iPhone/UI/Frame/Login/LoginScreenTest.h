#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "tests/support/ScreenTest.h"
#include "tools/local-service/AccountDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/RegistrationDesk.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta {
class HVGetCheckCode;
class UIBarButtonItem;
class UITextField;
class UIViewController;
}  // namespace quenta

namespace quenta::test {

// The start screens against the local service over real sockets: the service with its account,
// check-code and registration desks, one registered account, the client configured with the
// service's certificate and connected through a session keeper on the service's port, and the
// application delegate installed. Time moves only through the manual clock.
class LoginScreenTest : public ScreenTest {
protected:
    static constexpr const char* kMobile = "13912345678";
    static constexpr const char* kPassword = "s3cret1";
    static constexpr const char* kNewMobile = "13800138000";

    LoginScreenTest();
    ~LoginScreenTest() override;

    void waitFor(const std::function<bool()>& condition, const char* what);
    // Lets a pushed or popped screen finish its transition (its viewDidAppear runs).
    void finishTransition();

    // The start window's stack, and its top screen when it is of that class.
    std::shared_ptr<UINavigationController> startStack() const;
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        const auto stack = startStack();
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }
    // True once the window shows the main window's tabs.
    bool mainWindowShown() const;
    // The message of the alert on top; empty when none is shown.
    std::string alertMessage();
    static UIBarButtonItem& confirmButton(UIViewController& screen);
    // Counts the requests of a command the service received.
    size_t requestsOf(uint32_t command) const;
    // Counts the sign-in requests (by token or by password) the service received for `mobile`.
    size_t signInsOf(const std::string& mobile) const;
    // Settles the client's work and waits until the service has received all the client has sent.
    void awaitEverythingSent();

    // The phone-number screen as the start window, shown.
    std::shared_ptr<HVGetCheckCode> phoneScreen();
    // The phone-number screen as the start window, with `mobile` typed and "确定" pressed; waits
    // for the answer.
    void askWithMobile(const std::string& mobile);
    // Return in `first`, then in `second` while the first press waits: the bar's "确定" of the
    // screen is disabled at once, the main window opens and the service heard `command` once.
    void returnTwiceSendsOnce(UIViewController& screen, UITextField& first, UITextField& second, uint32_t command);
    // The question waits 3 s for the connection before it is asked: connects, then lets them pass.
    void passConnectWait();
    // Signs in from the sign-in screen reached through the phone-number screen.
    void signInThroughScreens(const std::string& password);

    service::LocalService service;
    service::SessionDesk desk{service};
    service::AccountDesk accounts{service, desk};
    service::RegistrationDesk registrations{service, desk, accounts};
    std::shared_ptr<HalvoAppDelegate_iPhone> app = std::make_shared<HalvoAppDelegate_iPhone>();
};

}  // namespace quenta::test
