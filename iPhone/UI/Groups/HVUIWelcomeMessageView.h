#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

namespace quenta {

class HVModelMessage;
class HVUIImageControl;
class UIGestureRecognizer;
class UILabel;

// One welcome message drawn as a chat entry: the sender's head picture, title ("我" for the user's
// own) and day, and the text. A long press on a message with text offers "复制" and
// "取消欢迎消息"; the second hands the message's server id to `onRemove`.
class HVUIWelcomeMessageView : public UIView {
public:
    static constexpr double kTextWidth = 240;
    static constexpr double kMinHeight = 60;
    static constexpr const char* kCopyAction = "copyMsg:";
    static constexpr const char* kRemoveAction = "removeWelcomeMsgMenu:";

    // Made once with its parts; `showMessage` fills them for each message it shows.
    static std::shared_ptr<HVUIWelcomeMessageView> create(Rect frame);
    explicit HVUIWelcomeMessageView(Rect frame);

    void showMessage(std::shared_ptr<HVModelMessage> message);

    // The row height a message takes.
    static double getViewHeight(HVModelMessage& message);
    // The sender's title: "我", the member's name, else the member's address; empty for no member.
    static std::string senderTitle(const HVModelMessage& message);

    std::function<void(int64_t serverId)> onRemove;

    const std::shared_ptr<HVModelMessage>& message() const { return message_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }

    void showMenu(UIGestureRecognizer& recognizer);
    bool canPerformAction(const std::string& action, const void* sender) const override;
    void performAction(const std::string& action) override;

private:
    std::shared_ptr<HVModelMessage> message_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> dayLabel_;
    std::shared_ptr<HVUIImageControl> head_;
    std::shared_ptr<UILabel> textLabel_;
};

}  // namespace quenta
