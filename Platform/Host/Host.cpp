#include "Platform/Host/Host.h"

#include <QDesktopServices>
#include <QUrl>

#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/Host/QtEventSource.h"
#include "Platform/Host/QtPasteboardStore.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIPasteboard.h"

namespace quenta {

Host::Host(HostInput& input, std::function<void()> onClose)
    : window_(input, std::move(onClose)), eventSource_(std::make_shared<QtEventSource>([this] { window_.update(); })) {
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    UIPasteboard::generalPasteboard().setStore(std::make_shared<QtPasteboardStore>());
    UIApplication::sharedApplication().setURLOpener([](const std::string& url) {
        const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
        return address.isValid() && QDesktopServices::openUrl(address);
    });
    RunLoop::main().setEventSource(eventSource_);
}

Host::~Host() {
    RunLoop::main().setEventSource(nullptr);
    UIApplication::sharedApplication().setURLOpener(nullptr);
    UIPasteboard::generalPasteboard().setStore(nullptr);
}

}  // namespace quenta
