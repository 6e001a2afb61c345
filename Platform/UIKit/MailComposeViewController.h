#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {

class MailComposeViewController;

// The phone's mail composer, presented modally. Where the desktop names a mail program, the host
// installs a handoff: a composer that appears hands its mail (recipients, subject, body and
// attachments) to that program and finishes as sent, or failed when the program does not take it.
// Without one, canSendMail() is false unless a test says otherwise, and the screens hand a mailto:
// address to UIApplication::openURL instead.
class MailComposeViewController : public UINavigationController {
public:
    enum class Result { cancelled, saved, sent, failed };
    using Delegate = std::function<void(MailComposeViewController&, Result)>;

    MailComposeViewController();

    static bool canSendMail();
    static void setCanSendMail(bool can);
    // Gives the mail to the desktop's mail program; true when the program took it.
    using Handoff = std::function<bool(const MailComposeViewController&)>;
    static void setHandoff(Handoff handoff);

    const std::vector<std::string>& toRecipients() const { return to_; }
    void setToRecipients(std::vector<std::string> to) { to_ = std::move(to); }
    const std::string& subject() const { return subject_; }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    const std::string& messageBody() const { return body_; }
    void setMessageBody(std::string body) { body_ = std::move(body); }
    void setMailComposeDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    struct Attachment {
        Bytes data;
        std::string mimeType;
        std::string fileName;
    };
    void addAttachmentData(Bytes data, std::string mimeType, std::string fileName) {
        attachments_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
    }
    const std::vector<Attachment>& attachments() const { return attachments_; }

    // The person ends the composer (tests): the delegate hears how.
    void finish(Result result);

    // With a handoff installed, the mail goes to the desktop's program.
    void viewDidAppear(bool animated) override;

private:
    std::vector<std::string> to_;
    std::string subject_;
    std::string body_;
    Delegate delegate_;
    std::vector<Attachment> attachments_;
    bool handedOff_ = false;
};

}  // namespace quenta
