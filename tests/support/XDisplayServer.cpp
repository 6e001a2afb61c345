#include "tests/support/XDisplayServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quenta::test {

namespace {
constexpr auto kServerStartLimit = std::chrono::seconds(20);

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}
}  // namespace

XDisplayServer::XDisplayServer() {
    // Xvfb writes the number of the display it chose on this pipe once it takes connections, and
    // ends when its last client leaves, so it goes with a test process that ends without unwinding.
    int chosen[2];
    if (pipe(chosen) != 0) return;
    fcntl(chosen[0], F_SETFD, FD_CLOEXEC);
    server_ = std::make_unique<ProgramProcess>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(chosen[1]), "-terminate", "-nolisten", "tcp", "-screen", "0",
                                 "1280x1024x24"},
        std::vector<std::string>{});
    close(chosen[1]);
    const auto deadline = std::chrono::steady_clock::now() + kServerStartLimit;
    std::string number;
    char read_[16];
    while (number.find('\n') == std::string::npos) {
        pollfd ready{chosen[0], POLLIN, 0};
        if (poll(&ready, 1, millisecondsUntil(deadline)) <= 0) break;
        const ssize_t got = read(chosen[0], read_, sizeof read_);
        if (got <= 0) break;
        number.append(read_, static_cast<size_t>(got));
    }
    close(chosen[0]);
    if (number.find('\n') == std::string::npos) return;
    const std::string display = ":" + number.substr(0, number.find('\n'));
    connection_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t hearMaps = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &hearMaps);
    xcb_flush(connection_);
    name_ = display;
}

XDisplayServer::~XDisplayServer() {
    if (connection_) xcb_disconnect(connection_);
    // Xvfb ends on SIGTERM; the process's destructor kills and reaps what is left.
    if (server_ && server_->pid() > 0) kill(server_->pid(), SIGTERM);
    if (server_) server_->waitForEnd(std::chrono::seconds(5));
}

XDisplayServer& XDisplayServer::forThisProcess() {
    auto* display = new XDisplayServer;  // kept: the process ends without unwinding
    if (display->name().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        std::exit(3);
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", display->name().c_str(), 1);
    // With no session bus named, D-Bus would launch one for this display whose launcher stays its
    // client: the server would never end, nor let go of the pipes it inherited (a death test's
    // parent then waits for ever). The bus named instead does not exist.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenta-test-session-bus", 0);
    return *display;
}

xcb_atom_t XDisplayServer::atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

pid_t XDisplayServer::pidOf(xcb_window_t window) {
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4) pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

xcb_window_t XDisplayServer::waitForWindowOf(pid_t pid, std::chrono::milliseconds limit) {
    if (!connection_) return 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!xcb_connection_has_error(connection_)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            xcb_window_t mapped = 0;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            std::free(event);
            if (mapped && pidOf(mapped) == pid) return mapped;
        }
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        if (poll(&ready, 1, millisecondsUntil(deadline)) <= 0) return 0;
    }
    return 0;
}

void XDisplayServer::askToClose(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

void XDisplayServer::killClientOf(xcb_window_t window) {
    xcb_kill_client(connection_, window);
    xcb_flush(connection_);
}

}  // namespace quenta::test
