#include "Platform/Host/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <QCoreApplication>
#include <xcb/xcb.h>

#include "Platform/Foundation/Configuration.h"

namespace quenta::DisplayCheck {

namespace {
// Whether one of Qt's plugin folders holds a Wayland platform plugin.
bool qtWaylandPlatformInstalled() {
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder.toStdString() + "/platforms", error)) {
            if (entry.path().filename().string().starts_with("libqwayland")) return true;
        }
    }
    return false;
}

// Whether the Wayland display's socket takes a connection: `name` is a path, or a name in the
// runtime folder.
bool waylandDisplayAnswers(const std::string& name) {
    std::string path = name;
    if (!name.starts_with('/')) {
        const auto runtime = Configuration::value(Configuration::kRuntimeFolder);
        if (!runtime) return false;
        path = *runtime + "/" + name;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool answered = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answered;
}

// An X display that opens stays connected for the life of the process: an X server whose only
// client this was would reset as it left, and refuse the connection Qt makes a moment later.
bool xDisplayOpens(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) return true;
    xcb_disconnect(connection);
    return false;
}
}  // namespace

std::optional<std::string> problem() {
    using namespace Configuration;
    if (value(kQtPlatform)) return std::nullopt;
    // Qt tries the Wayland desktop first and falls back on the X display.
    std::optional<std::string> waylandProblem;
    if (const auto wayland = value(kWaylandDisplay)) {
        if (!qtWaylandPlatformInstalled()) {
            waylandProblem = "the Wayland display " + *wayland +
                             " ($WAYLAND_DISPLAY) needs Qt's Wayland platform, which is not installed (qt6-wayland)";
        } else if (!waylandDisplayAnswers(*wayland)) {
            waylandProblem = "the Wayland display " + *wayland + " ($WAYLAND_DISPLAY) cannot be opened";
        } else {
            return std::nullopt;
        }
    }
    const auto display = value(kDisplay);
    if (!display) {
        if (waylandProblem) return waylandProblem;
        return std::string("no display to open the window on (neither $DISPLAY nor $WAYLAND_DISPLAY is set); "
                           "quenta-gallery draws the screens without one");
    }
    if (xDisplayOpens(*display)) return std::nullopt;
    return "the display " + *display + " ($DISPLAY) cannot be opened";
}

}  // namespace quenta::DisplayCheck
