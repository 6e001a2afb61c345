#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

#include <xcb/xcb.h>

#include "tests/support/ProgramProcess.h"

namespace quenta::test {

// A private X display with no window manager, for the window program: Xvfb on a display number
// it picks itself, and a connection that hears every window mapped on it, so a test waits for
// the program's window and then closes it as a person, or the display, would. Ends with the test,
// or once its last client has gone.
class XDisplayServer {
public:
    XDisplayServer();
    ~XDisplayServer();
    XDisplayServer(const XDisplayServer&) = delete;
    XDisplayServer& operator=(const XDisplayServer&) = delete;

    // A server for this process's own windows, kept until the process ends (for a test that runs
    // in a process of its own): Qt, made after this, shows on it. Ends the process with status 3
    // when the server does not start.
    static XDisplayServer& forThisProcess();

    // Empty when the server could not be started (Xvfb missing, or it did not answer in time).
    const std::string& name() const { return name_; }
    // The window the program `pid` shows, once it is mapped; 0 when `limit` passes first.
    xcb_window_t waitForWindowOf(pid_t pid, std::chrono::milliseconds limit);
    // What a window manager's close button sends: a WM_DELETE_WINDOW message.
    void askToClose(xcb_window_t window);
    // Ends the X connection of the client that made `window`, as a display that goes away does.
    void killClientOf(xcb_window_t window);

private:
    xcb_atom_t atom(const char* name);
    pid_t pidOf(xcb_window_t window);

    std::unique_ptr<ProgramProcess> server_;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

}  // namespace quenta::test
