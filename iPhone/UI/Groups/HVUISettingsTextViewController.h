#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UITextViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVModelMessageGroup;
class HVModelMessageGroupMember;
class HVRequest;
class UIBarButtonItem;
class UITextView;
struct HVRequestDelegate;

// Edits one text of a group, or of the user's membership in it: the group's name (type 0), the
// user's display name in the group (1), the group's SMS signature (2), the user's self-introduction
// (3). Typing is held to a display length of 128. "保存" sends a changed text with the group update
// (9105) or the member update (9108); the user's member record is found by login name and goes
// out unchanged but for the edited field. An empty text is sent only as a self-introduction; an
// unchanged one is not sent. Success shows "修改成功！" and leaves; a failure shows its text and
// keeps the screen. Main thread only.
class HVUISettingsTextViewController : public UIViewController, public UITextViewDelegate {
public:
    enum Type : int { kGroupName = 0, kDisplayName = 1, kSmsSign = 2, kSelfIntroduction = 3 };
    static constexpr int64_t kMaxDisplayLength = 128;
    static constexpr const char* kSavedText = "修改成功！";

    HVUISettingsTextViewController();
    ~HVUISettingsTextViewController() override;

    // Set before the screen is shown.
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }

    void viewDidLoad() override;
    void saveSettings();

    bool shouldChangeTextInRange(UITextView& textView, TextRange range, std::string_view replacement) override;

    const std::shared_ptr<UITextView>& textView() const { return textView_; }
    const std::shared_ptr<UIBarButtonItem>& saveItem() const { return saveItem_; }

private:
    // The user's own record in the group, found by login name.
    std::shared_ptr<HVModelMessageGroupMember> ownMember() const;
    void updateMsgGroup(std::shared_ptr<HVModelMessageGroup> group);
    void updateMsgGroupMemeber(std::shared_ptr<HVModelMessageGroupMember> member);
    void start(std::shared_ptr<HVRequest> request);
    void showAlert(const std::string& text);

    int type_ = kGroupName;
    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::shared_ptr<HVRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
    std::shared_ptr<UITextView> textView_;
    std::shared_ptr<UIBarButtonItem> saveItem_;
};

}  // namespace quenta
