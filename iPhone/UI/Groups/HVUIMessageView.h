#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"
#include "iPhone/UI/Shared/ScreenOpener.h"

namespace quenta {

class HVModelMessage;
class HVUIImageControl;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UIViewController;

// Who a message view reports to: a favourite or a welcome message's withdrawal asked for, a
// picture tapped. Not kept alive by the view.
struct HVUIMessageViewDelegate {
    std::function<void(int64_t serverID)> favMsg;
    std::function<void(int64_t serverID)> removeWelcomeMsg;
    std::function<void(HVUIImageControl& picture)> imageClick;
    // Where a tapped place, article or document is opened.
    ScreenOpener openScreen;
};

// One message of a group drawn as an entry of a list: the sender's head picture and name (the user
// as "我"), the icon of a notice, activity, vote, survey or conference, the day, the text or link
// preview and the attachment. A long press on a message with text offers "复制" and the list's own
// item: "收藏" among a member's messages, "取消欢迎消息" among the welcome messages.
class HVUIMessageView : public UIView {
public:
    static constexpr double kContentWidth = 240;
    static constexpr double kMinimumHeight = 60;
    static constexpr const char* kSystemSender = "系统消息";
    static constexpr const char* kCopyAction = "copy:";
    static constexpr const char* kFavoriteAction = "favMsg:";
    static constexpr const char* kRemoveWelcomeAction = "removeWelcomeMsgMenu:";

    // The menu item after "复制".
    struct MenuItem {
        const char* title;
        const char* action;
    };
    static constexpr MenuItem kFavoriteItem{"收藏", kFavoriteAction};
    static constexpr MenuItem kRemoveWelcomeItem{"取消欢迎消息", kRemoveWelcomeAction};

    // The row height of the message (0 for none); a message without a sender is "系统消息"'s.
    static double getViewHeight(const std::shared_ptr<HVModelMessage>& message);
    // The day of a time in milliseconds as "MM-dd".
    static std::string getStringWithNormalDate(int64_t millis);
    // The icon of a message category; empty for none.
    static std::string categoryIcon(int64_t category);

    HVUIMessageView(Rect frame, std::shared_ptr<HVModelMessage> message, std::weak_ptr<HVUIMessageViewDelegate> delegate,
                    MenuItem menuItem = kFavoriteItem);
    ~HVUIMessageView() override;

    const std::shared_ptr<HVModelMessage>& message() const { return message_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<UIImageView>& categoryView() const { return categoryView_; }
    const std::shared_ptr<HVUIImageControl>& headPicture() const { return headPicture_; }
    const std::shared_ptr<UIView>& attachmentView() const { return attachmentView_; }

    // The long press: shows the menu when the message has text.
    void showMenu(UIGestureRecognizer& recognizer);
    bool canPerformAction(const std::string& action, const void* sender) const override;
    void performAction(const std::string& action) override;

private:
    void build();
    void addAttachment(double contentBottom);
    ScreenOpener openerOfOwner() const;

    std::shared_ptr<HVModelMessage> message_;
    std::weak_ptr<HVUIMessageViewDelegate> delegate_;
    MenuItem menuItem_;
    std::shared_ptr<struct HVUIImageControlDelegate> imageDelegate_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> dateLabel_;
    std::shared_ptr<UIImageView> categoryView_;
    std::shared_ptr<HVUIImageControl> headPicture_;
    std::shared_ptr<UIView> attachmentView_;
};

// The full-screen viewer of a tapped head picture or attached picture, presented from the list's
// owner; nothing for a picture without a resource.
void showPictureViewer(UIViewController& owner, HVUIImageControl& picture);

}  // namespace quenta
