#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/RecordTypes.h"
#include "iPhone/UI/Activity/RichTextComposer.h"

namespace quenta {

class HVModelMessage;
class UIButton;
class UIImagePickerController;
struct PickedMedia;
struct UIImagePickerControllerDelegate;

// Writes a new post for a microblog group: a text of up to five rows with faces and places and at
// most one attachment (a picture from the album or the camera, or one of the user's documents),
// sent with "发送" (the attachment uploaded first). A blank text is refused; a refusal shows the
// reported text and keeps the input; a sent post closes the screen. The arrow's menu replaces this
// screen by the composer of a notice, vote, activity or survey. Observes its answer for its whole
// life, so an answer that comes while another screen covers it still ends the wait.
class HVUIStartWeiboController : public RichTextComposer {
public:
    static constexpr double kMenuHeight = 62;

    HVUIStartWeiboController();
    ~HVUIStartWeiboController() override;

    int64_t qunId() const { return qunId_; }
    void setQunId(int64_t qunId) { qunId_ = qunId; }

    void viewDidLoad() override;
    void showMenu();
    void gotoNoticeController();
    void gotoQuestionController();
    void gotoActivityController();
    void gotoSurveyController();
    void submitWeibo();
    void getImage();
    void getPhoto();
    void getFile();
    void createWeiboResponds(const Notification& notification);
    void resignResponder() override;

    // The record of the post as it would be sent now.
    std::shared_ptr<HVModelMessage> makeMessage(const std::string& text) const;

    const std::shared_ptr<UIView>& menuView() const { return menuView_; }
    const std::shared_ptr<UIButton>& btnShowMenu() const { return btnShowMenu_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }

private:
    void buildBarButtons();
    void buildMenu();
    void hideMenu();
    void replaceBy(const std::shared_ptr<UIViewController>& screen);
    void pickImage(int sourceType);
    void imagePicked(UIImagePickerController& picker, const PickedMedia& media);

    int64_t qunId_ = 0;
    std::shared_ptr<UIView> menuView_;
    std::shared_ptr<UIButton> btnShowMenu_;
    std::shared_ptr<UIButton> sendButton_;
    std::shared_ptr<UIImagePickerControllerDelegate> pickerDelegate_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
