#pragma once

#include <functional>

#include <QTimer>

#include "Platform/Foundation/RunLoop.h"

class QAbstractEventDispatcher;

namespace quenta {

// Qt's events served by our run loop while it waits: a wait processes Qt's events (blocking until
// one comes, the loop posts work or the timer for its next deadline fires). Made on the main
// thread once the Qt application exists.
class QtEventSource final : public RunLoop::EventSource {
public:
    // `beforeWaiting` runs on the main thread ahead of every wait, nested ones too (the window
    // repaints what work or input changed).
    explicit QtEventSource(std::function<void()> beforeWaiting);

    void waitForEvents(std::optional<Duration> timeout) override;
    void wake() override;

private:
    QAbstractEventDispatcher* dispatcher_;
    QTimer deadline_;
    std::function<void()> beforeWaiting_;
};

}  // namespace quenta
