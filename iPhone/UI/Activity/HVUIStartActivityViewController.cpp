/*
 * Lets the user compose a notice, a sign-up activity or a vote and publishes it. The activity type
 * picks the table view, which holds the activity being composed, while this class owns the
 * editors, pictures, toolbar and keyboard handling around it. optTextViewList_ has one editor per
 * option row, in the same order as the table's options, and optImageList_ finds a row's picture by
 * its editor. submitActivity() validates, stores the pictures, puts their ids into the table and
 * hands the activity to HVActivityRequest. The answer returns as a kCreate notification and ends
 * in createActivityResponds().
 */
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"

#include "Core/Business/HVActivityRequest.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ImageHelper.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/HVUIActivityActivityTableView.h"
#include "iPhone/UI/Activity/HVUIActivityNoticeTableView.h"
#include "iPhone/UI/Activity/HVUIActivityTableViewCell.h"
#include "iPhone/UI/Activity/HVUIActivityVoteTableView.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceView.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"

namespace quenta {

namespace {
constexpr int32_t kNoticeActivity = 1;
constexpr int32_t kSignUpActivity = 2;
constexpr int32_t kVoteActivity = 3;

// The wording that differs by activity type: the screen's title and the label of the submit
// button.
struct ActivityKind {
    const char* title;
    const char* submit;
};

ActivityKind activityKindOf(int32_t type) {
    switch (type) {
        case kNoticeActivity: return {"发送通知", "发送"};
        case kSignUpActivity: return {"发布活动", "发布"};
        default: return {"发起投票", "发起"};
    }
}

}  // namespace

// Types other than notice and sign-up become a vote, so 0 or 7 is stored as 3 and the later
// switches can treat their default case as the vote. Creating the object through make_shared is
// what lets self() work afterwards.
std::shared_ptr<HVUIStartActivityViewController> HVUIStartActivityViewController::initWithType(int32_t type) {
    auto controller = std::make_shared<HVUIStartActivityViewController>();
    controller->activityType_ = type == kNoticeActivity || type == kSignUpActivity ? type : kVoteActivity;
    return controller;
}

HVUIStartActivityViewController::HVUIStartActivityViewController()
    : dataSource_(std::make_shared<UITableViewDataSource>()), tableDelegate_(std::make_shared<UITableViewDelegate>()) {
    activityType_ = kVoteActivity;
    // An option is a section with a single row, not a row in a shared section. The callbacks
    // therefore pass path.section on as the option index, and the 5-point section footers form the
    // gaps between options.
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(optTextViewList_.size()); };
    dataSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path.section); };
    dataSource_->canEditRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return canDeleteRow(path.section); };
    dataSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath path) {
        if (style == UITableViewCell::EditingStyle::remove) deleteOptionRow(path.section);
    };
    tableDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return rowHeight(path.section); };
    tableDelegate_->heightForHeaderInSection = [](UITableView&, int) { return 0.0; };
    tableDelegate_->heightForFooterInSection = [](UITableView&, int) { return 5.0; };
    // The remove style is offered for any row asked about; canEditRowAtIndexPath is what keeps the
    // compulsory options from being deleted.
    tableDelegate_->editingStyleForRowAtIndexPath = [](UITableView&, NSIndexPath) { return UITableViewCell::EditingStyle::remove; };
}

// The two notification centers were given different keys in viewDidLoad(), so each registration is
// removed with its own.
HVUIStartActivityViewController::~HVUIStartActivityViewController() {
    HVNotificationCenter::removeObserver(this);
    NotificationCenter::defaultCenter().removeObserver(&keyboardObserver_);
}

// Requires that a shared_ptr already owns the controller. It cannot be called from the
// constructor, which is why delegates and weak captures are set up from viewDidLoad() onwards.
std::shared_ptr<HVUIStartActivityViewController> HVUIStartActivityViewController::self() {
    return std::static_pointer_cast<HVUIStartActivityViewController>(shared_from_this());
}

void HVUIStartActivityViewController::viewDidLoad() {
    const Size size = view()->bounds().size;
    view()->setBackgroundColor(UIColor::rgba(234 / 255.0, 237 / 255.0, 241 / 255.0));
    navigationItem().setLeftBarButtonItem(makeCancelButtonItem([this] {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    }));
    const ActivityKind kind = activityKindOf(activityType_);
    setTitle(kind.title);
    submitButton_ = std::make_shared<UIBarButtonItem>(kind.submit, UIBarButtonItem::Style::plain, [this] { submitActivity(); });
    navigationItem().setRightBarButtonItem(submitButton_);

    // The table must come first: the header takes its width and placeholder from it, and the
    // toolbar asks it for an extra control.
    buildTable();
    buildHeader();
    buildToolbar();

    // The face panel starts with its top edge at the bottom of the view, so it is out of sight
    // until it is moved up. The flexible top margin keeps it at that edge when the view changes
    // height.
    faceView_ = HVUIFaceView::create({0, size.height, size.width, kFacePanelHeight});
    faceView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    faceView_->setDelegate(std::static_pointer_cast<HVUIFaceViewDelegate>(self()));
    view()->addSubview(faceView_);

    footerView_ = tableView_->editFooterOfTableView();
    // The cast succeeds just for the vote table, the one whose add-option action is wired to this
    // screen. The action holds a weak reference, so the table does not keep its own screen alive.
    if (auto* vote = dynamic_cast<HVUIActivityVoteTableView*>(tableView_.get())) {
        std::weak_ptr<HVUIStartActivityViewController> weak = self();
        vote->setAddOptionsAction([weak] {
            if (const auto screen = weak.lock()) screen->addOptions();
        });
    }
    // A sign-up activity opens with its options already in place. The table creates them first,
    // because makeOptionEditor() reads each text from it, and the editors must exist before
    // reloadData() counts the sections.
    if (activityType_ == kSignUpActivity) {
        tableView_->addOptions();
        for (int row = 0; row < tableView_->numberOfOptions(); ++row) optTextViewList_.push_back(makeOptionEditor(row));
    }
    tableView_->setTableHeaderView(headerView_);
    tableView_->setTableFooterView(footerView_);
    tableView_->reloadData();

    waitingView_ = ActivityViews::waitingView(size);
    view()->addSubview(waitingView_);

    std::weak_ptr<HVUIStartActivityViewController> weak = self();
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(&keyboardObserver_, UIKeyboardWillShowNotification, [weak](const Notification& notification) {
        if (const auto screen = weak.lock()) screen->keyboardWillShow(notification);
    });
    center.addObserver(&keyboardObserver_, UIKeyboardWillHideNotification, [weak](const Notification& notification) {
        if (const auto screen = weak.lock()) screen->keyboardWillHide(notification);
    });
    // For the whole life of the screen, so that an answer arriving under another screen still ends
    // the waiting.
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            // The block below runs later on the main thread, when the notification may no longer
            // exist, so it carries its own copy of the answer.
            const Dictionary answer = notification.userInfo();
            HVNotificationCenter::performBlockOnMainThead([weak, answer] {
                if (const auto screen = weak.lock()) screen->createActivityResponds(answer);
            });
        },
        HVActivityRequest::kCreate);
    // Rows count from 0, so -1 names none of them. addOptions() and deleteOptionRow() put a row
    // index here before they adjust the layout.
    focusTextViewIndex_ = -1;
}

void HVUIStartActivityViewController::buildTable() {
    const Size size = view()->bounds().size;
    // The table stops kToolbarHeight short of the bottom, leaving exactly the strip that
    // buildToolbar() fills.
    const Rect frame{0, 0, size.width, size.height - kToolbarHeight};
    switch (activityType_) {
        case kNoticeActivity: tableView_ = std::make_shared<HVUIActivityNoticeTableView>(frame, qunId_); break;
        case kSignUpActivity: tableView_ = std::make_shared<HVUIActivityActivityTableView>(frame, qunId_); break;
        default: tableView_ = std::make_shared<HVUIActivityVoteTableView>(frame, qunId_); break;
    }
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    tableView_->setBackgroundColor(UIColor::rgba(234 / 255.0, 237 / 255.0, 241 / 255.0));
    tableView_->allowsSelection = false;
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    tableView_->setSectionHeaderHeight(0);
    tableView_->setSectionFooterHeight(5);
    // The table stays in editing mode, so the delete controls are there without an edit button.
    // Selection is off because a row serves for typing and not for choosing.
    tableView_->setEditing(true, false);
    view()->addSubview(tableView_);
}

void HVUIStartActivityViewController::buildHeader() {
    const double width = tableView_->bounds().size.width;
    // The height of 55 is the 45-point editor with 5 points above and below it. The width of 20
    // less than the table leaves 10 points on either side.
    headerView_ = std::make_shared<UIView>(Rect{0, 0, width, 55});
    activityEditText_ = HVUIActivityRichTextView::initWithFrame({10, 5, width - 20, 45});
    activityEditText_->setDelegate(std::static_pointer_cast<HVRichTextEditDelegate>(self()));
    activityEditText_->setPlaceholder(tableView_->editTextPlaceholder().value_or(""));
    if (const auto background = UIImage::imageNamed("activity_input_bg.png")) {
        activityEditText_->setBackgroundImage(background->stretchableImageWithLeftCapWidth(30, 30));
    }
    headerView_->addSubview(activityEditText_);
}

void HVUIStartActivityViewController::buildToolbar() {
    const Size size = view()->bounds().size;
    toolbar_ = std::make_shared<UIImageView>(Rect{0, size.height - kToolbarHeight, size.width, kToolbarHeight});
    toolbar_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    toolbar_->setImage(UIImage::imageNamed("activity_toolbar_bg.png"));
    // A UIImageView ignores touches by default, and its subviews with it; without this line the
    // buttons would not respond.
    toolbar_->setUserInteractionEnabled(true);
    struct Tool {
        const char* image;
        void (HVUIStartActivityViewController::*action)();
    };
    const Tool tools[] = {{"ic_pic.png", &HVUIStartActivityViewController::getImage},
                          {"ic_photo.png", &HVUIStartActivityViewController::getPhoto},
                          {"ic_expression.png", &HVUIStartActivityViewController::getFace},
                          {"ic_add_file.png", &HVUIStartActivityViewController::getDocument},
                          {"ic_position_blue.png", &HVUIStartActivityViewController::getPosition}};
    // The buttons stand side by side, 50 points wide, at x = 0, 50, 100, 150 and 200.
    double x = 0;
    for (const auto& tool : tools) {
        auto button = std::make_shared<UIButton>(Rect{x, 0, 50, kToolbarHeight});
        button->setImage(UIImage::imageNamed(tool.image), UIControl::normal);
        button->setImageEdgeInsets({10, 14.5, 10, 14.5});
        // The member pointer is copied into the closure, because the tools array is local and gone
        // when a button is tapped.
        button->addTarget(this, [this, action = tool.action](UIControl&) { (this->*action)(); }, UIControl::touchUpInside);
        toolbar_->addSubview(button);
        x += 50;
    }
    if (const auto box = tableView_->customToolbarButtom()) toolbar_->addSubview(box);
    view()->addSubview(toolbar_);
}

// Option rows ---------------------------------------------------------------------------------

std::shared_ptr<HVUIActivityRichTextView> HVUIStartActivityViewController::makeOptionEditor(int row) {
    // The option has to exist in the table before this is called, since its text is read from
    // there. The editor begins at x = 50, right of the option label, and leaves 20 points at the
    // right edge: a table 320 wide gives an editor of 250.
    auto editor = HVUIActivityRichTextView::initWithFrame({50, 0, tableView_->bounds().size.width - 70, kRowHeight});
    editor->setDelegate(std::static_pointer_cast<HVRichTextEditDelegate>(self()));
    editor->setMsgText(tableView_->textForOptionsAtRow(row).value_or(""));
    return editor;
}

// Pictures are found by the editor's address and not by row number, so they stay with their option
// when an earlier row is deleted. A row out of range, or one without a picture, gives null.
std::shared_ptr<UIImage> HVUIStartActivityViewController::optionImage(int row) const {
    if (row < 0 || row >= static_cast<int>(optTextViewList_.size())) return nullptr;
    const auto found = optImageList_.find(optTextViewList_[static_cast<size_t>(row)].get());
    return found == optImageList_.end() ? nullptr : found->second;
}

// The first minNumOfOptions() options are compulsory. With a minimum of 2, sections 0 and 1 stay
// and section 2 is the first that can be deleted.
bool HVUIStartActivityViewController::canDeleteRow(int section) const { return section >= tableView_->minNumOfOptions(); }

// A deletable row gives up 32 points to the delete control, and a picture takes a further 41. In a
// table 320 wide, a deletable row with a picture has 320 - 32 - 111 = 177 points, so its editor
// runs from x = 50 to 227.
double HVUIStartActivityViewController::optionWidth(int row) const {
    const double usable = tableView_->bounds().size.width - (canDeleteRow(row) ? 32 : 0);
    return optionImage(row) ? usable - 111 : usable - 70;
}

// The row is as tall as its editor's frame, so a change in the editor's height reaches the table
// the next time it asks for heights.
double HVUIStartActivityViewController::rowHeight(int section) const {
    if (section < 0 || section >= static_cast<int>(optTextViewList_.size())) return kRowHeight;
    return optTextViewList_[static_cast<size_t>(section)]->frame().size.height;
}

std::shared_ptr<UITableViewCell> HVUIStartActivityViewController::cellForRow(int section) {
    auto cell = std::static_pointer_cast<HVUIActivityTableViewCell>(
        tableView_->dequeueReusableCellWithIdentifier(HVUIActivityTableViewCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<HVUIActivityTableViewCell>();
    if (section < 0 || section >= static_cast<int>(optTextViewList_.size())) return cell;
    const auto& editor = optTextViewList_[static_cast<size_t>(section)];
    cell->setInputText(editor);
    const bool editable = tableView_->optionEditable(section);
    editor->setEditable(editable);
    editor->setTextColor(editable ? UIColor::rgba(49 / 255.0, 49 / 255.0, 102 / 255.0) : UIColor::white(0.7));
    // The editor keeps its height, which rowHeight() reports to the table; just the width is
    // worked out again, as a picture or delete control may have come or gone.
    const double height = editor->frame().size.height;
    editor->setFrame({50, 0, optionWidth(section), height});
    const auto& thumbnail = cell->optImage();
    if (const auto picture = optionImage(section)) {
        // This must agree with optionWidth(). For the 320-point table with a delete control,
        // usable is 288 and the thumbnail starts at 227, right where the editor ends.
        const double usable = tableView_->bounds().size.width - (canDeleteRow(section) ? 32 : 0);
        thumbnail->setFrame({usable - 61, (height - HVUIActivityTableViewCell::kThumbnailSide) / 2,
                             HVUIActivityTableViewCell::kThumbnailSide, HVUIActivityTableViewCell::kThumbnailSide});
        thumbnail->setImage(picture);
        // The tag ties the thumbnail to its editor, since the section number shifts when options
        // are deleted. Being weak, it does not keep a removed editor alive.
        thumbnail->setImageTagEx(std::weak_ptr<HVUIActivityRichTextView>(editor));
        // One delegate serves the thumbnails of all rows and is made when the first picture is
        // shown.
        if (!thumbnailDelegate_) {
            thumbnailDelegate_ = std::make_shared<HVUIImageControlDelegate>();
            std::weak_ptr<HVUIStartActivityViewController> weak = self();
            thumbnailDelegate_->imageClick = [weak](HVUIImageControl& control) {
                if (const auto screen = weak.lock()) screen->imageClick(control);
            };
        }
        thumbnail->setDelegate(thumbnailDelegate_);
        thumbnail->setHidden(false);
    } else {
        // A reused cell may still hold another option's picture, so it is cleared as well as
        // hidden.
        thumbnail->setImage(nullptr);
        thumbnail->setHidden(true);
    }
    // Labels count from 1, so section 0 reads 选项1. They follow the position, and the reload after
    // a deletion renumbers the options that moved up.
    cell->optTittle()->setText("选项" + std::to_string(section + 1));
    cell->optTittle()->setFrame({10, 0, 50, height});
    return cell;
}

void HVUIStartActivityViewController::addOptions() {
    // Options the table added on its own (a refused vote's "赞" and "踩") have no rows: drop them.
    while (tableView_->numberOfOptions() > static_cast<int>(optTextViewList_.size())) {
        // Removing from the end leaves the indexes of the options that do have editors unchanged.
        // With two options and no editors, both are removed before new ones are requested.
        tableView_->removeOptionAtRow(tableView_->numberOfOptions() - 1);
    }
    const int added = tableView_->addOptions();
    // When the table adds nothing, rows, focus and layout stay as they are.
    if (added <= 0) return;
    // Taken before the editors are appended, so it is the index of the first new row: with 3 rows
    // present and 1 added, row 3 gets the focus.
    const int first = static_cast<int>(optTextViewList_.size());
    for (int row = first; row < tableView_->numberOfOptions(); ++row) optTextViewList_.push_back(makeOptionEditor(row));
    tableView_->reloadData();
    focusTextViewIndex_ = first;
    adjuctToViewModeWithDuration(0.25);
}

// Takes the option out of the table, the picture map and the editor list, so that their indexes
// still match when the table reloads. The picture must go before the editor, because the editor's
// address is its key; an entry left behind could later match a new editor placed at the same
// address.
void HVUIStartActivityViewController::deleteOptionRow(int row) {
    if (row < 0 || row >= static_cast<int>(optTextViewList_.size())) return;
    inputMode_ = true;
    tableView_->removeOptionAtRow(row);
    optImageList_.erase(optTextViewList_[static_cast<size_t>(row)].get());
    optTextViewList_.erase(optTextViewList_.begin() + row);
    tableView_->reloadData();
    focusTextViewIndex_ = row;
    adjuctToViewModeWithDuration(0.25);
}

// Submission ----------------------------------------------------------------------------------

std::optional<std::string> HVUIStartActivityViewController::storePicture(const std::shared_ptr<UIImage>& image) {
    // Both sizes are written under one fresh id, the smaller with the suffix _200, so the returned
    // id is enough to find the pair. Empty image data or a failed write gives nullopt, which the
    // caller takes as a failure of the whole submission.
    const std::string id = CoreUtils::getUUID();
    const Bytes sent = ImageHelper::imageData(image, kSentSide, kSentSide);
    const Bytes small = ImageHelper::imageData(image, kThumbnailSide, kThumbnailSide);
    if (sent.empty() || small.empty() || !CoreUtils::writeToFileWithData(sent, id) ||
        !CoreUtils::writeToFileWithData(small, id + "_200")) {
        return std::nullopt;
    }
    return id;
}

// Puts a picture id, or its absence, into the table for the activity and for each option row. It
// stops with false at the first picture that cannot be stored. Ids set before that do no harm,
// because the next submission goes through all of them again.
bool HVUIStartActivityViewController::attachPictures() {
    // Picture bytes in the editor take precedence and are stored under a new id; an attached file
    // already has a resource id, which is used as it is. With neither, any earlier id is cleared.
    if (const auto& bytes = activityEditText_->imgData()) {
        const auto id = storePicture(UIImage::imageWithData(*bytes));
        if (!id) return false;
        tableView_->activityImageChange(id);
    } else if (const auto& file = activityEditText_->fileControl()) {
        tableView_->activityImageChange(file->resourceId());
    } else {
        tableView_->activityImageChange(std::nullopt);
    }
    for (int row = 0; row < static_cast<int>(optTextViewList_.size()); ++row) {
        const auto& editor = optTextViewList_[static_cast<size_t>(row)];
        auto picture = optionImage(row);
        // A picture in optImageList_ wins over image data held by the editor itself.
        if (!picture && editor->imgData()) picture = UIImage::imageWithData(*editor->imgData());
        if (!picture) {
            // A picture removed after a refused submission leaves no id behind.
            tableView_->optionImageChange(std::nullopt, row);
            continue;
        }
        const auto id = storePicture(picture);
        if (!id) return false;
        tableView_->optionImageChange(id, row);
    }
    return true;
}

void HVUIStartActivityViewController::submitActivity() {
    // Validation comes before anything is changed or stored, so a refused activity leaves the
    // screen ready for editing.
    if (const auto message = tableView_->activityValid()) {
        ActivityViews::publishFailure(*message);
        return;
    }
    // Blocks a second submission while this one is under way. finishSubmitting() enables the
    // button again, either on the failure below or when the answer arrives.
    submitButton_->setEnabled(false);
    adjuctToViewModeWithDuration(0.25);
    waitingView_->start();
    if (!attachPictures()) {
        // No request has been sent at this point, so no answer would come to end the waiting; it
        // has to be ended here.
        finishSubmitting();
        ActivityViews::publishFailure("图片保存失败，请稍后再试！");
        return;
    }
    // Must follow attachPictures(), so that the picture ids are in the table before activity() is
    // read for the request.
    tableView_->submitActivity();
    HVActivityRequest::getInstance().createActivity(tableView_->activity(), tableView_->notifyAll());
}

void HVUIStartActivityViewController::finishSubmitting() {
    submitButton_->setEnabled(true);
    waitingView_->stop();
}

// The waiting ends whatever the answer says, so the user can try again after a failure. Telling
// success from failure is left to answerPublication().
void HVUIStartActivityViewController::createActivityResponds(const Dictionary& answer) {
    finishSubmitting();
    ActivityViews::answerPublication(answer, qunId_, *this);
}

}  // namespace quenta
