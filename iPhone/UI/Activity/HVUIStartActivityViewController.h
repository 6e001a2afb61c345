#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIActionSheetDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Activity/HVUIEditingScreen.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceViewDelegate.h"
#include "iPhone/UI/Shared/HVRichTextEditDelegate.h"
#include "iPhone/UI/Shared/MapViewControllerDelegate.h"

namespace quenta {

class HVUIActivityRichTextView;
class HVUIActivityTableView;
class HVUIFaceView;
class HVUIImageControl;
class HVWaitingView;
class UIBarButtonItem;
class UIImage;
class UIImageView;
class UITableViewCell;
struct HVUIImageControlDelegate;
struct UIImagePickerControllerDelegate;
struct UITableViewDataSource;
struct UITableViewDelegate;

// The composer of a group's notice (kind 1), sign-up activity (2) or vote (3). The kind's option
// table holds the record being written and knows what differs between the kinds; this screen owns
// the editors: the main text with at most one attachment (a picture or a document), one editor per
// option row with an optional picture, faces, a place from the map, the keyboard and the
// submission. Submitting checks the record through the table, stores every picture in a 480 and a
// 200 copy under a new id (so a second attempt after a refusal sends new ids) and asks the service
// to create the item; on success the group's activities are asked for again and the screen closes.
// The creation's answer is taken for the screen's whole life, also while another screen covers it.
// Main thread only.
class HVUIStartActivityViewController : public UIViewController,
                                        public HVUIEditingScreen,
                                        public HVRichTextEditDelegate,
                                        public HVUIFaceViewDelegate,
                                        public MapViewControllerDelegate,
                                        public UIActionSheetDelegate {
public:
    static constexpr double kToolbarHeight = 40;
    static constexpr double kFacePanelHeight = 186;
    static constexpr double kRowHeight = 45;
    // Picked pictures are kept at most this large; submitted ones go as these copies.
    static constexpr double kPickedWidth = 320;
    static constexpr double kPickedHeight = 480;
    static constexpr double kSentSide = 480;
    static constexpr double kThumbnailSide = 200;

    static std::shared_ptr<HVUIStartActivityViewController> initWithType(int32_t type);
    HVUIStartActivityViewController();
    ~HVUIStartActivityViewController() override;

    int32_t activityType() const { return activityType_; }
    int64_t qunId() const { return qunId_; }
    // Set before the view loads.
    void setQunId(int64_t qunId) { qunId_ = qunId; }

    void viewDidLoad() override;

    // Parts.
    const std::shared_ptr<HVUIActivityTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVUIActivityRichTextView>& activityEditText() const { return activityEditText_; }
    const std::vector<std::shared_ptr<HVUIActivityRichTextView>>& optTextViewList() const { return optTextViewList_; }
    // The picture of an option row; null without one.
    std::shared_ptr<UIImage> optionImage(int row) const;
    const std::shared_ptr<UIImageView>& toolbar() const { return toolbar_; }
    const std::shared_ptr<HVUIFaceView>& faceView() const { return faceView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<UIBarButtonItem>& submitButton() const { return submitButton_; }
    int focusTextViewIndex() const { return focusTextViewIndex_; }
    bool inputMode() const { return inputMode_; }

    // Option rows -----------------------------------------------------------------------------
    // The table's add controls: rows for the options the table adds, after dropping options it
    // added on its own (a vote's "赞" and "踩" of a refused submission).
    void addOptions();
    // The row's delete control.
    void deleteOptionRow(int row);

    // Focus and text --------------------------------------------------------------------------
    // -1 the main text, a row's editor, or none.
    std::shared_ptr<HVUIActivityRichTextView> focusedTextView() const;
    void insertMsgText(const std::string& text) override;
    void refocusTextView() override;
    void richTextViewHeightChanged(HVRichTextEditView& bar, double height) override;
    void richTextViewTextViewDidBeginEditing(HVRichTextEditView& bar, UITextView& textView) override;
    void richTextViewTextViewDidChange(HVRichTextEditView& bar, UITextView& textView) override;
    void resignResponder() override;

    // Keyboard, toolbar and face panel ----------------------------------------------------------
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    // The toolbar sits on `top`, the table ends at it, the face panel is parked.
    void adjuctToEditMode(double top, double seconds);
    void adjuctToViewModeWithoutResignWithDuration(double seconds);
    // Ends editing, then the resting layout.
    void adjuctToViewModeWithDuration(double seconds) override;

    // Toolbar buttons.
    void getImage();
    void getPhoto();
    void getFace();
    void getDocument();
    void getPosition();

    // Pictures ------------------------------------------------------------------------------------
    // A picture chosen in the picker: to the focused option when it is editable, else to the main text.
    void imagePicked(const std::shared_ptr<UIImage>& image);
    // An option's thumbnail: the option takes the focus and "图片修改" offers to change or drop it.
    void imageClick(HVUIImageControl& thumbnail);
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override;

    // Submission -------------------------------------------------------------------------------
    void submitActivity();
    void createActivityResponds(const Dictionary& answer);

private:
    std::shared_ptr<HVUIStartActivityViewController> self();
    void buildTable();
    void buildHeader();
    void buildToolbar();
    std::shared_ptr<HVUIActivityRichTextView> makeOptionEditor(int row);
    std::shared_ptr<UITableViewCell> cellForRow(int section);
    double rowHeight(int section) const;
    bool canDeleteRow(int section) const;
    // The width an option editor takes in its row.
    double optionWidth(int row) const;
    int indexOfEditor(const HVRichTextEditView& editor) const;
    void scrollToDisplayFocus();
    void presentPicker(bool camera);
    // Writes the picture's 480 copy under a new id and its 200 copy under the id with "_200";
    // none when a write fails.
    static std::optional<std::string> storePicture(const std::shared_ptr<UIImage>& image);
    // Stores the main attachment and the option pictures and names them in the record; false when
    // a picture could not be stored.
    bool attachPictures();
    void finishSubmitting();

    int32_t activityType_ = 0;
    int64_t qunId_ = 0;
    std::shared_ptr<HVUIActivityTableView> tableView_;
    std::shared_ptr<HVUIActivityRichTextView> activityEditText_;
    std::vector<std::shared_ptr<HVUIActivityRichTextView>> optTextViewList_;
    std::map<const HVUIActivityRichTextView*, std::shared_ptr<UIImage>> optImageList_;
    int focusTextViewIndex_ = -1;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIView> footerView_;
    std::shared_ptr<UIImageView> toolbar_;
    std::shared_ptr<HVUIFaceView> faceView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UIBarButtonItem> submitButton_;
    bool inputMode_ = false;

    std::shared_ptr<UITableViewDataSource> dataSource_;
    std::shared_ptr<UITableViewDelegate> tableDelegate_;
    std::shared_ptr<HVUIImageControlDelegate> thumbnailDelegate_;
    std::shared_ptr<UIImagePickerControllerDelegate> pickerAnswers_;
    int keyboardObserver_ = 0;
};

}  // namespace quenta
