// quenta: the client in a desktop window. The application delegate launches the services and
// shows the newcomer guide, the phone-number screen or the main window; the window's mouse and
// keyboard reach the screens as touches and typing. The service is $QUENTA_SERVICE_HOST:
// $QUENTA_SERVICE_PORT, the data folder $QUENTA_HOME. Closing the window, or the application
// ending itself, stops the program through ProgramShutdown; a SIGINT or SIGTERM closes the
// window. Without a display it says so and exits with 2.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Core/Network/Session/SessionMaintainer.h"
#include "Platform/Audio/QtAudioDevices.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StopSignals.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Host/Host.h"
#include "Platform/Host/ViewTreeInput.h"
#include "Platform/Speech/RecordingSpeechDialog.h"
#include "Platform/Web/QtWebEngine.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

namespace {

// A desktop to show the window on, or a Qt platform chosen by hand.
bool hasDisplay() {
    using namespace quenta;
    return Configuration::value(Configuration::kQtPlatform) || Configuration::value(Configuration::kDisplay) ||
           Configuration::value(Configuration::kWaylandDisplay);
}

}  // namespace

int main() {
    using namespace quenta;
    // A SIGINT or SIGTERM closes the window, as the person closing it would.
    HostWindow* shown = nullptr;
    StopSignals::install([&shown] {
        if (shown) shown->close();
    });
    if (!hasDisplay()) {
        std::fprintf(stderr, "quenta: no display to open the window on (neither $DISPLAY nor $WAYLAND_DISPLAY is set); "
                             "quenta-gallery draws the screens without one\n");
        return 2;
    }
    QtWebEngine::prepare();
    ensureGuiApplication();
    QtWebEngine::install();
    QtAudioDevices::install();
    SpeechRecognizer::installFactory([](const std::string& key) { return std::make_shared<RecordingSpeechDialog>(key); });
    UIScreen::mainScreen().setBounds({{0, 0}, HostWindow::kScreen});

    RunLoop& loop = RunLoop::main();
    UIApplication& application = UIApplication::sharedApplication();
    int exitCode = 0;
    // The application ends itself (a declined forced update, a retired version): the loop stops
    // and the session is closed below, instead of leaving in the middle of a task.
    application.setTerminateHook([&loop, &exitCode](int code) {
        exitCode = code;
        loop.stop();
    });
    ViewTreeInput input;
    Host host(input, [&loop, &application] {
        application.terminate();
        loop.stop();
    });
    QtWebEngine::showIn(&host.window(), [&host](Rect area) { return host.window().toWindow(area); });
    application.setDelegate(std::make_shared<HalvoAppDelegate_iPhone>());
    application.launch();
    host.window().show();
    shown = &host.window();
    loop.run();
    shown = nullptr;
    SessionMaintainer::getInstance()->disConnect();
    application.setDelegate(nullptr);
    ProgramShutdown::run();
    return exitCode;
}
