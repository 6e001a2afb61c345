#include "Platform/Graphics/GuiApplication.h"

#include <QGuiApplication>

namespace quenta {

void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quenta";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

}  // namespace quenta
