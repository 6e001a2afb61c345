/*
 * Runs the screen of one activity from query to answer. viewDidLoad builds the table, registers
 * for three announcements and then asks the service. A successful answer leads to
 * refreshActivityData, which reads the activity from HVActivityDataManager and not from the answer
 * itself. An activity with an attachment waits there for its resource info; refreshViewData then
 * settles the read-only state, row heights and title and reloads the table. Joining and ending
 * send requests whose answers come back along the same path.
 */
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"

#include "Core/Business/HVActivityDataManager.h"
#include "Core/Business/HVActivityRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVQueryResourceInfoRequest.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Protocol/HVPTModelResourceInfo.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/HVUIActivityRecordController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/HVHypertext.h"

namespace quenta {

namespace {
constexpr double kContentWidth = 290;
constexpr const char* kAcknowledge = "知道了";

// The answer's text, or the default when it has none.
std::string failureText(const Dictionary& answer, const std::string& fallback) {
    const auto outcome = Outcome::from(answer);
    // An answer without an outcome and an outcome without text both end in the fallback, so the
    // user is not shown an empty message.
    return outcome && !outcome->text().empty() ? outcome->text() : fallback;
}

// An answer that carries no outcome counts as failed.
bool succeeded(const Dictionary& answer) {
    const auto outcome = Outcome::from(answer);
    return outcome && outcome->succeeded();
}
}  // namespace

HVUIActivityDetailController::HVUIActivityDetailController() {
    // These closures capture a plain this and are valid only while the screen lives. The table can
    // call them once viewDidLoad has handed it both objects.
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return numberOfSections(); };
    dataSource_->numberOfRowsInSection = [this](UITableView&, int section) { return numberOfRows(section); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    tableDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return heightForRow(path); };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath path) { didSelectRow(path); };
}

HVUIActivityDetailController::~HVUIActivityDetailController() {
    HVNotificationCenter::removeObserver(this);
    // The picture control may still be held by a view when the screen goes, and its delegate's
    // callbacks capture this screen.
    if (imgController_) imgController_->setDelegate({});
}

void HVUIActivityDetailController::viewDidLoad() {
    // Locked until refreshViewData knows whether the user may still answer.
    isReadOnly_ = true;
    const Size size = view()->bounds().size;
    tableviewData_ = std::make_shared<UITableView>(Rect{0, 0, 320, size.height}, UITableView::Style::plain);
    tableviewData_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableviewData_->setDataSource(dataSource_);
    tableviewData_->setTableDelegate(tableDelegate_);
    tableviewData_->setSeparatorStyle(UITableView::SeparatorStyle::singleLine);
    tableviewData_->separatorColor = UIColor::white(0, 0);  // the rows are not ruled
    view()->addSubview(tableviewData_);

    auto footer = std::make_shared<UIView>(Rect{0, 0, 320, 60});
    btnOk_ = std::make_shared<UIButton>(Rect{20, 10, 280, 40});
    btnOk_->setTitle("确定", UIControl::normal);
    btnOk_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    btnOk_->setTitleColor(UIColor::rgba(49 / 255.0, 49 / 255.0, 49 / 255.0), UIControl::normal);
    if (auto image = UIImage::imageNamed("buttonBg_1")) {
        btnOk_->setBackgroundImage(image->stretchableImageWithLeftCapWidth(40, 20), UIControl::normal);
    }
    if (auto image = UIImage::imageNamed("buttonBg_1Hold")) {
        btnOk_->setBackgroundImage(image->stretchableImageWithLeftCapWidth(40, 20), UIControl::highlighted);
    }
    btnOk_->addTarget(this, [this](UIControl&) { jionActivity(); }, UIControl::touchUpInside);
    // Hidden until refreshViewData finds an activity that this user can confirm.
    btnOk_->setHidden(true);
    footer->addSubview(btnOk_);
    tableviewData_->setTableFooterView(footer);

    waitingView_ = ActivityViews::waitingView(size);
    view()->addSubview(waitingView_);
    waitingView_->start();

    // Registering comes before the query, so that its answer cannot arrive unobserved.
    registerObservers();
    HVActivityRequest::getInstance().queryActivity(activityID_);
}

void HVUIActivityDetailController::registerObservers() {
    // weak_from_this needs a shared owner, which does not exist yet in the constructor; that is
    // why registration belongs to viewDidLoad. The pointer is to the base class, hence the cast
    // back further down.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto observe = [this, weak](const char* name, void (HVUIActivityDetailController::*handler)(const Dictionary&)) {
        HVNotificationCenter::addObserver(
            this,
            [weak, handler](const Notification& notification) {
                // Copied because the block may run after the notification is gone.
                const Dictionary answer = notification.userInfo();
                HVNotificationCenter::performBlockOnMainThead([weak, handler, answer] {
                    // The strong pointer keeps the screen alive while the handler runs; a screen
                    // closed in the meantime ignores the answer.
                    auto self = std::static_pointer_cast<HVUIActivityDetailController>(weak.lock());
                    if (!self) return;
                    // Another screen's activity: not this screen's answer.
                    const auto named = answer.find("activityID");
                    // The pointer form of any_cast gives null instead of throwing when the value
                    // is not an int64_t. An id stored as another integer type is therefore dropped
                    // just like a missing one.
                    const auto* id = named == answer.end() ? nullptr : std::any_cast<int64_t>(&named->second);
                    if (!id || *id != self->activityID_) return;
                    ((*self).*handler)(answer);
                });
            },
            name);
    };
    observe(HVActivityRequest::kQuery, &HVUIActivityDetailController::activityQueryResp);
    observe(HVActivityRequest::kJoin, &HVUIActivityDetailController::joinActivityResp);
    observe(HVActivityRequest::kEnd, &HVUIActivityDetailController::endActivityResp);
}

// Answers -------------------------------------------------------------------------------------

void HVUIActivityDetailController::activityQueryResp(const Dictionary& answer) {
    waitingView_->stop();
    if (!succeeded(answer)) {
        // Without the activity there is nothing to show, so this alert closes the screen. A failed
        // join or end only shows its message and leaves the screen usable.
        closingAlert(failureText(answer, "查询失败,请稍后再试!"));
        return;
    }
    refreshActivityData();
}

void HVUIActivityDetailController::joinActivityResp(const Dictionary& answer) {
    waitingView_->stop();
    if (!succeeded(answer)) {
        ModalAlert::say(failureText(answer, "参与失败,请稍后再试!"));
        return;
    }
    // Answering changes which of the group's activities are still open to the user, so that list
    // is asked for again. activity_ is still the copy from before the join, but only its group id
    // is needed.
    if (activity_ && activity_->qunId) HVActivityRequest::getInstance().queryUnJoinedActivityIds(*activity_->qunId);
    refreshActivityData();
}

void HVUIActivityDetailController::endActivityResp(const Dictionary& answer) {
    waitingView_->stop();
    if (!succeeded(answer)) {
        ModalAlert::say(failureText(answer, "结束失败,请稍后再试!"));
        return;
    }
    if (activity_ && activity_->qunId) HVActivityRequest::getInstance().queryUnJoinedActivityIds(*activity_->qunId);
    refreshActivityData();
}

void HVUIActivityDetailController::closingAlert(const std::string& text) {
    // The delegate is a sibling base of UIViewController, which a static cast cannot reach, hence
    // the dynamic one. The alert gets a weak pointer and does not keep the screen alive.
    auto self = std::dynamic_pointer_cast<UIAlertViewDelegate>(shared_from_this());
    std::make_shared<UIAlertView>("", text, std::weak_ptr<UIAlertViewDelegate>(self), kAcknowledge,
                                  std::vector<std::string>{})
        ->show();
}

void HVUIActivityDetailController::alertView(UIAlertView&, int32_t) {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Refreshing ----------------------------------------------------------------------------------

void HVUIActivityDetailController::refreshActivityData() {
    // When the activity is not stored, activity_ becomes null and the refresh ends without
    // reloading the table.
    activity_ = HVActivityDataManager().getActivityByID(activityID_);
    if (!activity_) return;
    // True when the group is not found. The creator's name then comes from a personal
    // conversation, and option rows no longer open member lists.
    noMyQun_ = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(activity_->qunId) == nullptr;
    hyperContent_ = std::make_shared<HVHypertext>(activity_->content, kContentWidth);
    // Wrapping sets the size that getTitleHeight and contentArea read later, so it has to happen
    // before the table is reloaded.
    hyperContent_->wrapHypertextWithWidth(kContentWidth);
    if (activity_->resourceId && !activity_->resourceId->empty()) {
        // The refresh pauses here and goes on in resourceInfoArrived, because the layout depends
        // on whether the attachment is a picture or a document.
        queryAttachment(*activity_->resourceId);
        return;
    }
    refreshViewData();
}

void HVUIActivityDetailController::queryAttachment(const std::string& resourceId) {
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Delegate and request are members because local ones would be released when this method
    // returns, before the answer comes. The callbacks hold the screen weakly, since it owns the
    // delegate and a strong capture would make a cycle.
    requestDelegate_ = std::make_shared<HVQueryResourceInfoDelegate>();
    requestDelegate_->onQueryResourceInfoResponse = [weak](const std::shared_ptr<HVPTModelResourceInfo>& info) {
        if (auto self = std::static_pointer_cast<HVUIActivityDetailController>(weak.lock())) self->resourceInfoArrived(info);
    };
    requestDelegate_->onQueryResourceInfoError = [weak](const std::string& text) {
        if (auto self = std::static_pointer_cast<HVUIActivityDetailController>(weak.lock())) self->resourceInfoFailed(text);
    };
    request_ = std::make_shared<HVQueryResourceInfoRequest>(resourceId, requestDelegate_);
    request_->queryResourceInfo();
    waitingView_->start();
}

void HVUIActivityDetailController::resourceInfoArrived(const std::shared_ptr<HVPTModelResourceInfo>& info) {
    // Stored before the refresh, as the header's height and its choice of control both read it.
    resourceInfo_ = info;
    waitingView_->stop();
    refreshViewData();
}

void HVUIActivityDetailController::resourceInfoFailed(const std::string& text) {
    waitingView_->stop();
    // The activity's text is already at hand, but the screen closes all the same and the table is
    // not refreshed.
    closingAlert(text);
}

void HVUIActivityDetailController::refreshViewData() {
    const std::string me = HVSettings::getInstance()->loginMobileNumber();
    // Having answered or the activity having ended locks the screen. A missing status is not equal
    // to 1 and so counts as running.
    isReadOnly_ = activity_->isAlreadyJoin(me) || activity_->status == 1;
    if (!isReadOnly_ && isReceiptNotice(*activity_) && !receiptSent_) {
        // Set before sending, because the join's own answer leads back into this method and would
        // otherwise send the receipt again if the user's record were not stored yet.
        receiptSent_ = true;
        const auto first = activity_->options.front()->optionID;
        HVActivityRequest::getInstance().joinActivity(activityID_, {first.value_or(0)});
    }
    const auto category = activity_->category.value_or(0);
    // Only sign-ups and votes get the confirm button; a receipt notice has been answered by now
    // without it.
    btnOk_->setHidden(isReadOnly_ || (category != HVModelActivity::kSignUp && category != HVModelActivity::kVote));
    // Brings openness to exactly 1, the value that didSelectRow and cellForRow compare with. A
    // vote stored with overt 2 becomes 1, one with 0 or none stays anonymous, and a sign-up is
    // open whatever was stored.
    if (category == HVModelActivity::kSignUp || activity_->overt.value_or(0) != 0) activity_->overt = 1;
    arrRowHeight_.clear();
    for (const auto& option : activity_->options) {
        if (!option || !option->content || option->content->empty()) {
            // An option without text still gets an entry, so that index i here stays the height of
            // option i.
            arrRowHeight_.push_back(0);
            continue;
        }
        // Uses the same width as cellForRow; with another one the measured height would not fit
        // the text drawn.
        HVHypertext text(option->content, kOptionTextWidth);
        text.wrapHypertextWithWidth(kOptionTextWidth);
        arrRowHeight_.push_back(text.curSize().height);
    }
    // Comes after the heights, because the table asks for them while reloading.
    tableviewData_->reloadData();
    setTitle(titleFor(*activity_));
}

std::string HVUIActivityDetailController::titleFor(const HVModelActivity& activity) {
    switch (activity.category.value_or(0)) {
        case HVModelActivity::kVote: return activity.status.value_or(0) != 0 ? "投票结果" : "投票详情";
        case HVModelActivity::kSignUp: return "活动详情";
        default: return "通知详情";
    }
}

bool HVUIActivityDetailController::isReceiptNotice(const HVModelActivity& activity) {
    // The first option's pointer is tested too, since refreshViewData reads its id without a
    // further check.
    return activity.category == HVModelActivity::kNotice && !activity.options.empty() && activity.options.front();
}

// Answering -----------------------------------------------------------------------------------

void HVUIActivityDetailController::checkbtntouch(UIButton& box) {
    // Flips only what the box shows. The choice that counts is selectedSet_, from which cellForRow
    // draws the boxes again at a reload.
    box.setSelected(!box.isSelected());
    const auto row = static_cast<size_t>(box.tag());
    if (isReadOnly_ || !activity_ || box.tag() < 0 || row >= activity_->options.size()) return;
    const int64_t optionID = activity_->options[row]->optionID.value_or(0);
    // An id that could be erased was ticked, so this tap was an untick and is finished.
    if (selectedSet_.erase(optionID) > 0) return;
    if (activity_->category == HVModelActivity::kSignUp || activity_->voteLimit == 1) {
        // Single choice replaces the set: with option 11 ticked, tapping 12 leaves just 12. The
        // reload is needed to untick the box in the other row, which this tap did not touch.
        selectedSet_ = {optionID};
        tableviewData_->reloadData();
        return;
    }
    // Going over the limit is allowed here and refused when confirming.
    selectedSet_.insert(optionID);
}

void HVUIActivityDetailController::jionActivity() {
    if (selectedSet_.empty()) {
        ModalAlert::say("请选择选项！");
        return;
    }
    const int64_t limit = activity_ ? activity_->voteLimit.value_or(0) : 0;
    // A sign-up activity takes one option whatever its stored limit.
    if (activity_ && activity_->category != HVModelActivity::kSignUp && static_cast<int64_t>(selectedSet_.size()) > limit) {
        // With a limit of 2 and three ticks nothing is sent. The ticks stay, so the user can take
        // one away and confirm again.
        ModalAlert::say("选择不能超过" + std::to_string(limit) + "项，请重新选择！");
        return;
    }
    waitingView_->start();
    // The ids go out in ascending order and not in the order of ticking, because they come from a
    // set. The waiting panel runs until joinActivityResp stops it.
    HVActivityRequest::getInstance().joinActivity(activityID_, {selectedSet_.begin(), selectedSet_.end()});
}

void HVUIActivityDetailController::endActivity() {
    waitingView_->start();
    HVActivityRequest::getInstance().endActivity(activityID_);
}

// Records -------------------------------------------------------------------------------------

void HVUIActivityDetailController::pushToDetail() {
    if (!activity_) return;
    std::map<std::string, std::shared_ptr<HVModelActivityRecord>> records;
    for (const auto& record : activity_->records) {
        // Keyed by login name, so a member who voted for several options is listed once, with the
        // last of the records. Three records from two members give two entries.
        if (record && record->loginName) records[*record->loginName] = record;
    }
    pushRecords(std::move(records), true);
}

void HVUIActivityDetailController::pushRecords(std::map<std::string, std::shared_ptr<HVModelActivityRecord>> records,
                                               bool withActivity) {
    auto list = std::make_shared<HVUIActivityRecordController>();
    list->setType(HVUIActivityRecordController::kAnswered);
    list->setDictRecord(std::move(records));
    list->setGroupID(activity_->qunId.value_or(0));
    // Set for the list of everyone who answered, but left out when the list covers a single
    // option.
    if (withActivity) list->setActivityID(activity_->activityID.value_or(activityID_));
    list->setCategory(activity_->category.value_or(0));
    list->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void HVUIActivityDetailController::didSelectRow(NSIndexPath indexPath) {
    if (!activity_ || noMyQun_ || indexPath.section != 1) return;
    const auto category = activity_->category.value_or(0);
    // Names are shown for open activities only, so the rows of an anonymous vote do not react. The
    // test relies on refreshViewData having turned other non-zero values into 1.
    if ((category != HVModelActivity::kSignUp && category != HVModelActivity::kVote) || activity_->overt != 1) return;
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= activity_->options.size()) return;
    const auto optionID = activity_->options[static_cast<size_t>(indexPath.row)]->optionID;
    std::map<std::string, std::shared_ptr<HVModelActivityRecord>> records;
    for (const auto& record : activity_->records) {
        if (record && record->loginName && record->optionID == optionID) records[*record->loginName] = record;
    }
    // An option nobody chose opens no empty list.
    if (!records.empty()) pushRecords(std::move(records), false);
}

}  // namespace quenta
