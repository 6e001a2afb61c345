/*
 * Runs the program's own ending when the process exits over a broken X connection. The constructor
 * stores that ending and puts a message handler in front of the earlier one. The handler passes
 * each message on and, for a warning or worse, asks xcb whether the connection has failed; if so,
 * it registers an exit handler that takes the ending and calls it.
 */
#include "Platform/Host/DisplayConnectionLoss.h"

#include <cstdlib>
#include <mutex>

#include <QGuiApplication>
#include <xcb/xcb.h>

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
struct LossState {
    std::mutex mutex;
    std::function<void()> endProgram;  // empty when none is installed
    QtMessageHandler previousHandler = nullptr;
    std::once_flag exitHandlerAdded;
};
// Never destroyed: its exit handler runs while static objects go.
LossState& lossState() {
    static auto* state = new LossState;
    return *state;
}

bool displayConnectionBroken() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && xcb_connection_has_error(connection) != 0;
}

// The ending is moved out under the lock and called after it, so it runs at most once and may
// itself destroy the DisplayConnectionLoss, whose destructor takes the same mutex.
void endOnExit() {
    std::function<void()> endProgram;
    {
        std::lock_guard lock(lossState().mutex);
        endProgram = std::exchange(lossState().endProgram, nullptr);
    }
    if (!endProgram) return;  // the program ended by its own road first
    RunLoop::main().setEventSource(nullptr);
    endProgram();
}

void hearQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    QtMessageHandler previous;
    {
        std::lock_guard lock(lossState().mutex);
        previous = lossState().previousHandler;
    }
    if (previous) previous(type, context, text);
    if (type == QtDebugMsg || type == QtInfoMsg || !displayConnectionBroken()) return;
    // The flag is never reset, so the handler stays registered after the object is gone and then
    // finds no ending to run.
    std::call_once(lossState().exitHandlerAdded, [] { std::atexit(endOnExit); });
}
}  // namespace

DisplayConnectionLoss::DisplayConnectionLoss(std::function<void()> endProgram) {
    std::lock_guard lock(lossState().mutex);
    lossState().endProgram = std::move(endProgram);
    // Installed under the lock, so a message from another thread waits until previousHandler is
    // set.
    lossState().previousHandler = qInstallMessageHandler(hearQtMessage);
}

DisplayConnectionLoss::~DisplayConnectionLoss() {
    std::lock_guard lock(lossState().mutex);
    qInstallMessageHandler(lossState().previousHandler);
    lossState().endProgram = nullptr;
    lossState().previousHandler = nullptr;
}

}  // namespace quenta
