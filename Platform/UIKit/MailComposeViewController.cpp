#include "Platform/UIKit/MailComposeViewController.h"

#include <atomic>

namespace quenta {

namespace {
std::atomic<bool>& mailAccount() {
    static std::atomic<bool> available{false};
    return available;
}
}  // namespace

MailComposeViewController::MailComposeViewController()
    : UINavigationController(std::make_shared<UIViewController>()) {}

bool MailComposeViewController::canSendMail() { return mailAccount().load(); }

void MailComposeViewController::setCanSendMail(bool can) { mailAccount().store(can); }

void MailComposeViewController::finish(Result result) {
    if (delegate_) delegate_(*this, result);
}

}  // namespace quenta
