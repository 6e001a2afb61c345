#pragma once

#include <functional>

#include <QAbstractNativeEventFilter>

class QWindow;

namespace quenta {

// Watches the display server for the end of a window that the program did not ask for: an X
// server's news that another client destroyed it (as a tool that closes windows may). Qt reports
// that as no event at all, so the window would vanish while the program ran on, showing nothing.
// Runs `onDestroyed` once for the watched window's native window; the program's own destruction
// of it (after Qt let its native window go) is not reported. Main thread only.
class DestroyedWindowWatch final : public QAbstractNativeEventFilter {
public:
    static constexpr const char* kX11EventType = "xcb_generic_event_t";

    DestroyedWindowWatch(const QWindow& window, std::function<void()> onDestroyed);
    ~DestroyedWindowWatch() override;
    DestroyedWindowWatch(const DestroyedWindowWatch&) = delete;
    DestroyedWindowWatch& operator=(const DestroyedWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWindow& window_;
    std::function<void()> onDestroyed_;
};

}  // namespace quenta
