/*
 * Builds the whole screen once in viewDidLoad, from the group given before that, since setMsgGroup
 * only stores the pointer. The posts, files and notices tables lie on the same area below the
 * segment bar, and show() switches between them by hiding the others, so each keeps its state.
 * Settings is no table but a pushed screen, after which the posts are selected again. When a group
 * update is announced, refreshWeiboQun fetches the group again and passes it to the title and to
 * the posts and notices tables.
 */
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboSettingController.h"
#include "iPhone/UI/Activity/HVUIStartWeiboController.h"
#include "iPhone/UI/Activity/HVUIWeiboNoticeTableView.h"
#include "iPhone/UI/Activity/HVUIWeiboTableView.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/Shared/HVUIGroupFileListTableView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr double kSegmentBarHeight = 44;
constexpr int64_t kMediaCountType = 1;
}  // namespace

HVUIGroupWeiboController::HVUIGroupWeiboController() = default;

// The observer's closure holds a plain this, so it must not run once the controller is gone; the
// registration made in viewDidLoad ends here.
HVUIGroupWeiboController::~HVUIGroupWeiboController() { HVNotificationCenter::removeObserver(this); }

void HVUIGroupWeiboController::viewDidLoad() {
    // Done first, so that this group is already the open one when the queries and tables below
    // start asking for data.
    HVMessageGroupBuzManager().setCurrentMsgGroup(msgGroup_);
    // The closures are kept by controls that the controller owns; a strong pointer in them would
    // form a cycle and the destructor would never run.
    std::weak_ptr<HVUIGroupWeiboController> weakSelf = std::static_pointer_cast<HVUIGroupWeiboController>(shared_from_this());
    navigationItem().setLeftBarButtonItem(makeBackButtonItem([weakSelf] {
        if (auto self = weakSelf.lock()) self->backToRootViewController();
    }));
    buildBarButtons();
    buildSegments();

    const Size size = view()->bounds().size;
    // All three tables get this frame: in a view of 320 by 460 it starts at y 44 and is 416 high.
    // The flexible masks then let them follow the size of the view.
    const Rect content{0, kSegmentBarHeight, size.width, size.height - kSegmentBarHeight};
    const std::string dialogId = msgGroup_ ? msgGroup_->converDialogID.value_or("") : "";
    fileListTableView_ = std::make_shared<HVUIGroupFileListTableView>(content, msgGroup_);
    fileListTableView_->setOpenScreen(pushingOn(weak_from_this()));
    fileListTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    fileListTableView_->setRowHeight(62);
    // Files and notices start hidden to match the posts segment that buildSegments selects; show()
    // is not called during loading.
    fileListTableView_->setHidden(true);
    view()->addSubview(fileListTableView_);
    // Pictures and documents are counted by separate queries. Nothing is returned here, and this
    // class does not use the counts itself.
    QunManager().queryCountConverGroupMedia(dialogId, kMediaCountType, "image");
    QunManager().queryCountConverGroupMedia(dialogId, kMediaCountType, "doc");

    dataTableView_ = std::make_shared<HVUIWeiboTableView>(content, UITableView::Style::plain);
    dataTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    dataTableView_->setSeparatorStyle(UITableView::SeparatorStyle::singleLine);
    dataTableView_->setOwnerController(weakSelf);
    dataTableView_->setMsgGroup(msgGroup_);
    view()->addSubview(dataTableView_);
    // Asked for only after the table has its owner and its group.
    dataTableView_->getMoreWeibo();

    titleNameLabel_ = std::make_shared<UILabel>(Rect{100, 12, 200, 19});
    titleNameLabel_->setFont(UIFont::boldSystemFontOfSize(18));
    titleNameLabel_->setTextColor(UIColor::white(1));
    titleNameLabel_->setTextAlignment(UITextAlignment::center);
    titleNameLabel_->setBackgroundColor(UIColor::white(0, 0));
    titleNameLabel_->setText(msgGroup_ ? msgGroup_->converGroupName() : "");
    navigationItem().setTitleView(titleNameLabel_);

    noticeTableView_ = std::make_shared<HVUIWeiboNoticeTableView>(content, UITableView::Style::plain);
    noticeTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    noticeTableView_->setMsgGroup(msgGroup_);
    noticeTableView_->setOwnerController(weakSelf);
    noticeTableView_->setHidden(true);
    view()->addSubview(noticeTableView_);
    // The notices are loaded while their table is still hidden, so choosing the segment later only
    // has to unhide it.
    noticeTableView_->refreshNotice();
    noticeTableView_->getMoreNotice();

    // Registered last because refreshWeiboQun uses the title label and the tables without checking
    // them; they must exist before the first notification can arrive.
    observeOnMain(this, HVMessageGroupBuzManager::kMsgGroupUpdate, alive_,
                  [this](const Notification& notification) { refreshWeiboQun(notification); });
}

// One bar item carries both buttons, so they sit in a common holder: refresh covers 0 to 24 and
// create 32 to 56 of its 64 points, leaving 8 between them and 8 at the right.
void HVUIGroupWeiboController::buildBarButtons() {
    std::weak_ptr<HVUIGroupWeiboController> weakSelf = std::static_pointer_cast<HVUIGroupWeiboController>(shared_from_this());
    auto holder = std::make_shared<UIView>(Rect{0, 0, 64, 24});
    btnRefresh_ = std::make_shared<UIButton>(Rect{0, 0, 24, 24});
    btnRefresh_->setImage(UIImage::imageNamed("weibo_refresh.png"), UIControl::normal);
    btnRefresh_->setImageEdgeInsets({1, 3, 3, 3});
    btnRefresh_->addTarget(btnRefresh_.get(), [weakSelf](UIControl&) {
        if (auto self = weakSelf.lock()) self->refreshWeibo();
    }, UIControl::touchUpInside);
    holder->addSubview(btnRefresh_);
    btnCreate_ = std::make_shared<UIButton>(Rect{32, 0, 24, 24});
    btnCreate_->setImage(UIImage::imageNamed("weibo_create.png"), UIControl::normal);
    btnCreate_->setImageEdgeInsets({2, 2, 2, 2});
    btnCreate_->addTarget(btnCreate_.get(), [weakSelf](UIControl&) {
        if (auto self = weakSelf.lock()) self->pushToCreateWeiboController();
    }, UIControl::touchUpInside);
    holder->addSubview(btnCreate_);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(holder));
}

void HVUIGroupWeiboController::buildSegments() {
    std::weak_ptr<HVUIGroupWeiboController> weakSelf = std::static_pointer_cast<HVUIGroupWeiboController>(shared_from_this());
    toolbar_ = std::make_shared<UIView>(Rect{0, 0, 320, kSegmentBarHeight});
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, kSegmentBarHeight});
    background->setImage(UIImage::imageNamed("top_tab_bg"));
    toolbar_->addSubview(background);
    // The order of the titles must follow the Segment enum, because segmentedChange casts the
    // selected index straight to it: "公告" is index 2, which is kNotices.
    groupSegment_ = std::make_shared<UISegmentedControl>(std::vector<std::string>{"对话", "文件", "公告", "设置"},
                                                         Rect{7, 7, 306, 30});
    groupSegment_->setSelectedSegmentIndex(kPosts);
    groupSegment_->addTarget(this, [weakSelf](UIControl&) {
        if (auto self = weakSelf.lock()) self->segmentedChange();
    }, UIControl::valueChanged);
    toolbar_->addSubview(groupSegment_);
    view()->addSubview(toolbar_);
}

// Needs the tables and btnRefresh_ to exist, so it may run only after viewDidLoad. The refresh
// button goes with the posts because it reloads nothing else. kSettings would hide all three
// tables, which is why segmentedChange handles that case apart.
void HVUIGroupWeiboController::show(Segment segment) {
    dataTableView_->setHidden(segment != kPosts);
    btnRefresh_->setHidden(segment != kPosts);
    fileListTableView_->setHidden(segment != kFiles);
    noticeTableView_->setHidden(segment != kNotices);
}

void HVUIGroupWeiboController::segmentedChange() {
    const int chosen = groupSegment_->selectedSegmentIndex();
    if (chosen != kSettings) {
        show(static_cast<Segment>(chosen));
        return;
    }
    // Settings has no page of its own here, so the selection moves back at once and the user
    // returns to a segment that matches the content.
    groupSegment_->setSelectedSegmentIndex(kPosts);
    auto settings = std::make_shared<HVUIGroupWeiboSettingController>();
    settings->setMsgGroup(msgGroup_);
    settings->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(settings, true);
    // In UIKit, setting the index from code does not send valueChanged, so the tables must be
    // switched by hand. Coming from "文件", the index goes from 1 to 3 by the tap and to 0 above;
    // without this call the files would stay visible under the "对话" segment.
    show(kPosts);
}

void HVUIGroupWeiboController::refreshWeibo() { dataTableView_->getNewWeibo(); }

// The composer receives only the group's id, and 0 when there is no group or the group has no id.
void HVUIGroupWeiboController::pushToCreateWeiboController() {
    auto composer = std::make_shared<HVUIStartWeiboController>();
    composer->setQunId(msgGroup_ ? msgGroup_->msgGroupID.value_or(0) : 0);
    composer->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(composer, true);
}

void HVUIGroupWeiboController::backToRootViewController() {
    auto navigation = navigationController();
    if (!navigation) return;
    // Goes back to the conversation list if that is possible; when the call reports false, just
    // this one screen is popped.
    if (!ScreenNavigation::current().popBackToConversationList(*navigation))
        navigation->popViewControllerAnimated(true);
}

// Runs for each group update, whichever group it concerns: the notification is read only for its
// outcome, and the controller then looks up its own group by id.
void HVUIGroupWeiboController::refreshWeiboQun(const Notification& notification) {
    const auto outcome = Outcome::from(notification);
    // A notification that carries no outcome counts as a valid update; only a reported failure is
    // ignored.
    if (outcome && !outcome->succeeded()) return;
    if (!msgGroup_) return;
    // The manager may hold a different object for the same id by now, so the stored pointer is
    // replaced. When it finds none, the old group stays and the title is still set from it.
    if (auto cached = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(msgGroup_->msgGroupID)) msgGroup_ = cached;
    titleNameLabel_->setText(msgGroup_->converGroupName());
    // The tables keep the group they were given, so they have to be handed the replacement too.
    dataTableView_->setMsgGroup(msgGroup_);
    noticeTableView_->setMsgGroup(msgGroup_);
}

}  // namespace quenta
