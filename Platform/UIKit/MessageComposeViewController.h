#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {

// The phone's text-message composer, presented modally. This machine sends no text messages, so
// canSendText() is false unless a test says otherwise.
class MessageComposeViewController : public UINavigationController {
public:
    enum class Result { cancelled, sent, failed };
    using Delegate = std::function<void(MessageComposeViewController&, Result)>;

    MessageComposeViewController();

    static bool canSendText();
    static void setCanSendText(bool can);

    const std::vector<std::string>& recipients() const { return recipients_; }
    void setRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    const std::string& body() const { return body_; }
    void setBody(std::string body) { body_ = std::move(body); }
    const UIColor& barTintColor() const { return tint_; }
    void setBarTintColor(UIColor tint) { tint_ = tint; }
    void setMessageComposeDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    // The person ends the composer (tests): the delegate hears how.
    void finish(Result result);

private:
    std::vector<std::string> recipients_;
    std::string body_;
    UIColor tint_{};
    Delegate delegate_;
};

}  // namespace quenta
