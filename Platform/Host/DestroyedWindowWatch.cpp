#include "Platform/Host/DestroyedWindowWatch.h"

#include <utility>

#include <QCoreApplication>
#include <QWindow>
#include <xcb/xproto.h>

namespace quenta {

namespace {
// The event code without the bit that marks events sent by other clients.
constexpr uint8_t kEventCodeMask = 0x7f;
}  // namespace

DestroyedWindowWatch::DestroyedWindowWatch(const QWindow& window, std::function<void()> onDestroyed)
    : window_(window), onDestroyed_(std::move(onDestroyed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyedWindowWatch::~DestroyedWindowWatch() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != kX11EventType || !window_.handle() || !onDestroyed_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & kEventCodeMask) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window != window_.winId()) return false;
    std::exchange(onDestroyed_, nullptr)();
    return false;  // Qt forgets the native window its own way
}

}  // namespace quenta
