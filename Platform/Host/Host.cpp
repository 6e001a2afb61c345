#include "Platform/Host/Host.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/Host/DesktopMail.h"
#include "Platform/Host/QtEventSource.h"
#include "Platform/Host/QtPasteboardStore.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {
constexpr double kToastSeconds = 2;

// A web link or a file the desktop has no program for: the person hears of it over the key window.
// Other addresses (a telephone number) are told of by the screen that asked.
void tellUnopened(const QUrl& address) {
    const QString scheme = address.scheme();
    const char* text = scheme == "file" ? Host::kNoProgramForFileText
                       : scheme == "http" || scheme == "https" ? Host::kUnopenedLinkText
                                                               : nullptr;
    auto window = UIWindow::keyWindow();
    if (!text || !window) return;
    UIToastView::show(window, text, kToastSeconds, "center");
}
}  // namespace

Host::Host(HostInput& input, std::function<void()> onClose)
    : window_(input,
              [onClose = std::move(onClose)] {
                  UIApplication::sharedApplication().terminate();
                  RunLoop::main().stop();
                  if (onClose) onClose();
              }),
      eventSource_(std::make_shared<QtEventSource>([this] { repaintChanges(); })) {
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    UIKeyboard::shared().setKind(UIKeyboard::Kind::hardware);  // the desk's keyboard covers no part of the screen
    UIPasteboard::generalPasteboard().setStore(std::make_shared<QtPasteboardStore>());
    UIApplication::sharedApplication().setURLOpener([](const std::string& url) {
        const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
        if (!address.isValid()) return false;
        // Mail goes to the desktop's mail composer where the desktop names one.
        const QString mailer = QStandardPaths::findExecutable("xdg-email");
        if (address.scheme() == "mailto" && !mailer.isEmpty()) return QProcess::startDetached(mailer, {address.toString()});
        const bool opened = QDesktopServices::openUrl(address);  // says on stderr why it could not
        if (!opened) tellUnopened(address);
        return opened;
    });
    // Composed mail with its attachments goes to the desktop's mail program where there is one.
    const QString mailer = QStandardPaths::findExecutable("xdg-email");
    if (!mailer.isEmpty()) {
        MailComposeViewController::setHandoff([program = mailer.toStdString()](const MailComposeViewController& mail) {
            return DesktopMail::send(program, mail);
        });
    }
    RunLoop::main().setEventSource(eventSource_);
}

void Host::repaintChanges() {
    UIWindow::layoutScreenIfNeeded();  // layout may mark more
    UIWebView::placeAll();
    const Rect area = UIWindow::takeScreenDirtyRect();
    if (!area.size.isEmpty()) window_.repaint(area);
    window_.updateInputMethod();
}

Host::~Host() {
    RunLoop::main().setEventSource(nullptr);
    UIKeyboard::shared().setKind(UIKeyboard::Kind::onScreen);
    UIApplication::sharedApplication().setURLOpener(nullptr);
    MailComposeViewController::setHandoff(nullptr);
    UIPasteboard::generalPasteboard().setStore(nullptr);
}

}  // namespace quenta
