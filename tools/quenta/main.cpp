// quenta: the client in a desktop window. The application delegate launches the services and
// shows the newcomer guide, the phone-number screen or the main window; the window's mouse and
// keyboard reach the screens as touches and typing. The service is $QUENTA_SERVICE_HOST:
// $QUENTA_SERVICE_PORT, the data folder $QUENTA_HOME. Closing the window, or the application
// ending itself, stops the program through ProgramShutdown; a SIGINT or SIGTERM closes the
// window. Without a display, or with one that cannot be opened, it says so and exits with 2.
// --help and --version print on standard output and exit 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "Core/Network/Session/SessionMaintainer.h"
#include "Platform/Audio/QtAudioDevices.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StopSignals.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Host/DesktopPictureChooser.h"
#include "Platform/Host/DisplayCheck.h"
#include "Platform/Host/DisplayConnectionLoss.h"
#include "Platform/Host/Host.h"
#include "Platform/Host/QtFileDialog.h"
#include "Platform/Host/ViewTreeInput.h"
#include "Platform/Speech/RecordingSpeechDialog.h"
#include "Platform/Web/QtWebEngine.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "QuentaVersion.h"

namespace {

constexpr const char* kUsage =
    "usage: quenta [--help] [--version]\n"
    "Opens the client's window on $DISPLAY or $WAYLAND_DISPLAY; the service is\n"
    "$QUENTA_SERVICE_HOST:$QUENTA_SERVICE_PORT (127.0.0.1:62715 by default), the data folder $QUENTA_HOME\n"
    "(~/.local/share/quenta by default).\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace quenta;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("%s", kUsage);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quenta %s\n", kQuentaVersion);
            return 0;
        }
        std::fprintf(stderr, "quenta: unknown argument \"%s\"\n%s", argv[i], kUsage);
        return 2;
    }
    // A SIGINT or SIGTERM closes the window, as the person closing it would.
    HostWindow* shown = nullptr;
    StopSignals::install([&shown] {
        if (shown) shown->close();
    });
    if (const auto problem = DisplayCheck::problem()) {
        std::fprintf(stderr, "quenta: %s\n", problem->c_str());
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
    // The end of the work, after the loop or when Qt ends the process on a broken display connection.
    // The screens go first, so none of them redraws on the session's close: on a broken display
    // this runs inside exit(), after the main thread's thread-local objects are gone.
    const auto endWork = [&application] {
        application.setDelegate(nullptr);
        SessionMaintainer::getInstance()->disConnect();
        ProgramShutdown::run();
    };
    const DisplayConnectionLoss displayLoss(endWork);
    QtWebEngine::showIn(&host.window(), [&host](Rect area) { return host.window().toWindow(area); });
    DesktopPictureChooser::install(std::make_shared<QtFileDialog>(&host.window()));
    application.setDelegate(std::make_shared<HalvoAppDelegate_iPhone>());
    application.launch();
    host.window().show();
    shown = &host.window();
    loop.run();
    shown = nullptr;
    endWork();
    return exitCode;
}
