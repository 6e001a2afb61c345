/*
 * Keeps one process-wide flag for whether texts can be sent, atomic so that threads may read and
 * set it without a lock, and hands a composer's result to its delegate if one is set.
 */
#include "Platform/UIKit/MessageComposeViewController.h"

#include <atomic>

namespace quenta {

namespace {
std::atomic<bool>& textService() {
    static std::atomic<bool> available{false};
    return available;
}
}  // namespace

MessageComposeViewController::MessageComposeViewController()
    : UINavigationController(std::make_shared<UIViewController>()) {}

bool MessageComposeViewController::canSendText() { return textService().load(); }

void MessageComposeViewController::setCanSendText(bool can) { textService().store(can); }

void MessageComposeViewController::finish(Result result) {
    if (delegate_) delegate_(*this, result);
}

}  // namespace quenta
