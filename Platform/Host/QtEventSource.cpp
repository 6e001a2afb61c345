/*
 * Lets the run loop sleep inside the Qt dispatcher of the thread that constructed it. Each wait
 * first calls beforeWaiting_, then processes events; without a dispatcher it returns at once.
 */
#include "Platform/Host/QtEventSource.h"

#include <chrono>
#include <limits>

#include <QAbstractEventDispatcher>
#include <QThread>

namespace quenta {

QtEventSource::QtEventSource(std::function<void()> beforeWaiting)
    : dispatcher_(QAbstractEventDispatcher::instance(QThread::currentThread())), beforeWaiting_(std::move(beforeWaiting)) {
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
}

void QtEventSource::waitForEvents(std::optional<Duration> timeout) {
    if (beforeWaiting_) beforeWaiting_();
    if (!dispatcher_) return;
    if (timeout) {
        // Rounded up, so the loop does not wake just before its deadline and spin.
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
        // A timeout of 1.2 ms becomes 2 ms; very long ones are capped at what QTimer's int holds.
        deadline_.start(static_cast<int>(std::min<long long>(milliseconds, std::numeric_limits<int>::max())));
    }
    dispatcher_->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Another event may have ended the wait first.
    if (timeout) deadline_.stop();
}

void QtEventSource::wake() {
    if (dispatcher_) dispatcher_->wakeUp();
}

}  // namespace quenta
