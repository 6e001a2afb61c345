/*
 * Keeps an account flag and a handoff for the whole process; a composer that appears passes itself
 * to the handoff and reports the answer to its delegate.
 */
#include "Platform/UIKit/MailComposeViewController.h"

#include <atomic>
#include <mutex>

namespace quenta {

namespace {
std::atomic<bool>& mailAccount() {
    static std::atomic<bool> available{false};
    return available;
}
struct InstalledHandoff {
    std::mutex mutex;
    MailComposeViewController::Handoff handoff;
};

InstalledHandoff& installedHandoff() {
    static InstalledHandoff state;
    return state;
}

// Returns a copy so that the handoff runs after the lock is released and may itself call
// setHandoff() without a deadlock.
MailComposeViewController::Handoff currentHandoff() {
    std::lock_guard lock(installedHandoff().mutex);
    return installedHandoff().handoff;
}

}  // namespace

MailComposeViewController::MailComposeViewController()
    : UINavigationController(std::make_shared<UIViewController>()) {}

bool MailComposeViewController::canSendMail() { return mailAccount().load() || currentHandoff() != nullptr; }

void MailComposeViewController::setHandoff(Handoff handoff) {
    std::lock_guard lock(installedHandoff().mutex);
    installedHandoff().handoff = std::move(handoff);
}

void MailComposeViewController::viewDidAppear(bool animated) {
    UINavigationController::viewDidAppear(animated);
    const auto handoff = currentHandoff();
    if (!handoff || handedOff_) return;
    // Set before the call, so that appearing again, even during the handoff, does not send the
    // mail twice.
    handedOff_ = true;
    finish(handoff(*this) ? Result::sent : Result::failed);
}

void MailComposeViewController::setCanSendMail(bool can) { mailAccount().store(can); }

void MailComposeViewController::finish(Result result) {
    if (delegate_) delegate_(*this, result);
}

}  // namespace quenta
