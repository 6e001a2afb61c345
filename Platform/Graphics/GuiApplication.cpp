#include "Platform/Graphics/GuiApplication.h"

#include <QGuiApplication>

#include "Platform/Graphics/QtGifReader.h"

namespace quenta {

void ensureGuiApplication() {
    QtGifReader::install();
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quenta";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals (the input devices) are gone by the time static objects
    // end, and the application's end would reach for them.
    static const auto* application = new QGuiApplication(argc, argv);
    (void)application;
}

}  // namespace quenta

// Fontconfig keeps its caches until the process ends, and so do Qt's web engine its own objects
// and D-Bus (which the file dialog reaches through Qt) its connection's buffers; the leak checker
// of sanitizer builds (which alone reads these) is told not to report them, nor to list the
// suppressions it used: a program's standard error holds only what the program says.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\nleak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// Qt's libraries and glib, whose threads Qt's file dialog runs, are not built for the thread
// checker of sanitizer builds: it sees their memory operations but not the locks of their own
// worker threads (the raster painter's image scaling, glib's wake-up descriptors), and would report
// those as races of ours. It is told to leave what these libraries do to them. The web engine's
// threads (its PDF viewer's among them) also share strings through the standard library's code
// built into the program, so the races it reports with the engine on a stack are the engine's.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\ncalled_from_lib:libQt6Gui.so\ncalled_from_lib:libQt6Widgets.so\n"
           "called_from_lib:libQt6WebEngineCore.so\ncalled_from_lib:libglib-2.0.so\nrace:libQt6WebEngineCore.so\n";
}
