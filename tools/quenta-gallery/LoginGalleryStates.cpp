/*
 * Shows the phone number, sign-in, registration and password reset screens as they look before
 * anyone is signed in. The builders put a screen in a start window through startWindow() and only
 * then type into its fields or feed it a response, because the fields belong to the view built
 * there.
 */
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "iPhone/UI/Login/HVRegister.h"
#include "iPhone/UI/Login/HVResetPassword.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

constexpr const char* kMobile = "13912345678";

// The screen in a start window, its view built.
std::shared_ptr<UIWindow> startWindow(const std::shared_ptr<UIViewController>& screen) {
    auto window = inStartWindow(screen);
    // Called for its effect: a controller builds its view on first access, and the states use
    // passwordInput() and indicatorView() right after this.
    screen->view();
    return window;
}

const GalleryRegistration loginRegistration("Login", [] {
    return std::vector<GalleryState>{
        {"login-phone-number",
         [] {
             auto screen = std::make_shared<HVGetCheckCode>();
             screen->setMobile(kMobile);
             return startWindow(screen);
         }},
        {"login-sign-in-error",
         [] {
             auto screen = std::make_shared<HVLogin>(kMobile);
             auto window = startWindow(screen);
             screen->passwordInput()->setText("secret");
             // A refused sign-in of this screen, as the session announces it.
             screen->indicatorView()->startAnimating();
             // The handler is called directly, so no request is sent. The spinner is started
             // first, as it would be running when a real answer comes. The outcome's code and text
             // travel in the notification's dictionary.
             screen->loginResponse(
                 Notification("HVNOTIFY_LOGIN", {}, Outcome{2, std::string("用户名或密码错误")}.dictionary()));
             return window;
         }},
        {"login-sign-in-typing",
         [] {
             auto screen = std::make_shared<HVLogin>(kMobile);
             auto window = startWindow(screen);
             // The focused password field with its caret between the typed bullets.
             screen->passwordInput()->becomeFirstResponder();
             screen->passwordInput()->insertText("secret1");
             // One step left from the end of the seven characters puts the caret between the sixth
             // and the seventh.
             screen->passwordInput()->moveCaret(EditableText::CaretMove::left, false);
             return window;
         }},
        {"login-registration",
         [] {
             auto screen = std::make_shared<HVRegister>(kMobile);
             auto window = startWindow(screen);
             screen->passwordInput()->setText("secret");
             return window;
         }},
        {"login-password-reset",
         [] {
             // The screen needs no variable of its own, since nothing is typed into it afterwards.
             auto window = startWindow(std::make_shared<HVResetPassword>(kMobile));
             dismissAlertOfFailedRequest();  // the screen asks for its check code as it appears
             return window;
         }},
    };
});

}  // namespace
}  // namespace quenta
