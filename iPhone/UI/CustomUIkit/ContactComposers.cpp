/*
 * Opens the composers and the picture viewer for a person's card, checking first what the device
 * or the input allows. textComposer() only prepares a composer, which the caller fills and
 * presents, while the other two functions present on the given screen themselves.
 */
#include "iPhone/UI/CustomUIkit/ContactComposers.h"

#include "Core/Utils/ContactURLs.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"

namespace quenta::ContactComposers {

std::shared_ptr<MessageComposeViewController> textComposer() {
    if (!MessageComposeViewController::canSendText()) {
        std::make_shared<UIAlertView>("提示", kNoTextService, std::weak_ptr<UIAlertViewDelegate>(), "关闭", std::vector<std::string>())->show();
        // Callers must check for null; the user has already been told why.
        return nullptr;
    }
    auto composer = std::make_shared<MessageComposeViewController>();
    composer->setBarTintColor(kBarTint);
    // The composer to dismiss comes in as the argument, so the closure captures nothing and does
    // not keep the composer alive.
    composer->setMessageComposeDelegate([](MessageComposeViewController& finished, MessageComposeViewController::Result) {
        finished.dismissViewControllerAnimated(false);
    });
    return composer;
}

void sendEmail(UIViewController& from, const std::string& address) {
    if (MailComposeViewController::canSendMail()) {
        auto composer = std::make_shared<MailComposeViewController>();
        composer->setToRecipients({address});
        composer->setMailComposeDelegate([](MailComposeViewController& finished, MailComposeViewController::Result) {
            finished.dismissViewControllerAnimated(true);
        });
        from.presentViewController(composer, true);
        return;
    }
    // Reached only when the device cannot send mail itself. No URL means the address was rejected,
    // and nothing is opened.
    const auto url = ContactURLs::mailtoURL(address);
    if (!url) {
        ModalAlert::say(kBadMailAddress);
        return;
    }
    UIApplication::sharedApplication().openURL(*url);
}

void presentPictureViewer(UIViewController& from, const std::string& resourceID) {
    if (resourceID.empty()) return;
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(resourceID);
    auto navigation = std::make_shared<UINavigationController>(viewer);
    from.presentViewController(navigation, true);
}

}  // namespace quenta::ContactComposers
