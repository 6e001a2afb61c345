// quenta: the client in a desktop window. Until the application's screens exist it shows the
// platform check screen; given $QUENTA_MOBILE and $QUENTA_PASSWORD it signs in to the service at
// $QUENTA_SERVICE_HOST:$QUENTA_SERVICE_PORT and shows the session's status. Closing the window
// ends the program. Without a display it says so and exits with 2.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Host/Host.h"
#include "Platform/UIKit/UIScreen.h"
#include "tests/support/PlatformCheckScreen.h"
#include "tools/quenta/CheckScreenInput.h"
#include "tools/quenta/SessionStatusLine.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A desktop to show the window on, or a Qt platform chosen by hand.
bool hasDisplay() {
    return !environment("QT_QPA_PLATFORM").empty() || !environment("DISPLAY").empty() ||
           !environment("WAYLAND_DISPLAY").empty();
}

}  // namespace

int main() {
    using namespace quenta;
    if (!hasDisplay()) {
        std::fprintf(stderr, "quenta: no display to open the window on (neither $DISPLAY nor $WAYLAND_DISPLAY is set); "
                             "quenta-gallery draws the screens without one\n");
        return 2;
    }
    ensureGuiApplication();
    UIScreen::mainScreen().setBounds({{0, 0}, HostWindow::kScreen});

    auto screen = test::PlatformCheckScreen::make();
    TextStyle statusStyle;
    statusStyle.font = UIFont::systemFontOfSize(13);
    statusStyle.color = UIColor::gray();
    auto status = std::make_shared<test::TextBox>(makeRect(16, 380, 288, 20), "状态 status: 未登录 not signed in", statusStyle);
    screen.window->addSubview(status);
    const app::SessionStatusLine statusLine(status);
    app::CheckScreenInput input(screen);

    RunLoop& loop = RunLoop::main();
    Host host(input, [&loop] { loop.stop(); });
    screen.window->makeKeyAndVisible();
    host.window().show();

    const std::string mobile = environment("QUENTA_MOBILE"), password = environment("QUENTA_PASSWORD");
    const bool signingIn = !mobile.empty() && !password.empty() && HVSettings::getInstance()->loginWithName(mobile, password);
    if (signingIn) {
        MessageManager::getInstance()->setLastLoginAddress(std::nullopt);
        SessionMaintainer::getInstance()->connect();
    }
    loop.run();
    if (signingIn) SessionMaintainer::getInstance()->disConnect();
    return 0;
}
