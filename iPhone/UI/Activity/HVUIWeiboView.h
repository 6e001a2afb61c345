#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"
#include "iPhone/UI/Shared/ScreenOpener.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

class HVChatData;
class HVModelMessage;
class UIGestureRecognizer;

// What a post view hands to its owner; an unset entry is not called.
struct HVUIWeiboViewDelegate {
    // "收藏" in the menu, with the post's server id.
    std::function<void(int64_t serverId)> favMsg;
    // A tap on the author's or the attached picture.
    std::function<void(HVUIImageControl& control)> imageClick;
    // Where a tapped place in the text is opened.
    ScreenOpener openScreen;
};

// One microblog post: the author's picture and name, the time, the kind icon of a post standing for
// a notice, activity, vote or survey, the text with faces, links and places, the attached picture
// or file, and the number of comments. A long press on a post with text offers "复制" and "收藏".
// Main thread only.
class HVUIWeiboView : public UIView {
public:
    static constexpr double kTextWidth = 235;
    static constexpr double kMinimumHeight = 60;
    static constexpr double kLongPressSeconds = 0.2;

    // The post's row height: its laid-out height plus 20, at least 60.
    static double getViewHeight(const std::shared_ptr<HVModelMessage>& message);
    // The post's display model, laid out kTextWidth wide and kept beside the record (which may be
    // the open conversation's); a post without an author is a system message's.
    static const std::shared_ptr<HVChatData>& modelOf(const std::shared_ptr<HVModelMessage>& message);
    // The post's author: its address, or the system's for a post without one.
    static std::string authorOf(const HVModelMessage& message);

    static std::shared_ptr<HVUIWeiboView> initWithFrame(Rect frame, const std::shared_ptr<HVModelMessage>& message);
    HVUIWeiboView(Rect frame, std::shared_ptr<HVModelMessage> message);

    const std::shared_ptr<HVModelMessage>& message() const { return message_; }
    std::shared_ptr<HVUIWeiboViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVUIWeiboViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The author line as shown, and the comment count's text.
    const std::string& authorName() const { return authorName_; }
    const std::shared_ptr<UIView>& commentCountLabel() const { return commentCount_; }
    const std::shared_ptr<HVUIImageControl>& pictureControl() const { return picture_; }

    void copyMsg();
    void favMsg();
    void showMenu(UIGestureRecognizer& recognizer);

    bool canPerformAction(const std::string& action, const void* sender) const override;
    void performAction(const std::string& action) override;

private:
    void build();

    std::shared_ptr<HVModelMessage> message_;
    std::weak_ptr<HVUIWeiboViewDelegate> delegate_;
    std::string authorName_;
    std::shared_ptr<UIView> commentCount_;
    std::shared_ptr<HVUIImageControl> picture_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
};

}  // namespace quenta
