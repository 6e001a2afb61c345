/*
 * Shows one row for each record in dictRecord_ and puts up to two buttons in the table's footer.
 * The same class serves both lists: type_ picks the titles, the condition for the list button and
 * what that button does. The setters have to be called before viewDidLoad, which copies the
 * records into arrRecord_, looks up the group and builds the footer once. A reminder goes through
 * remind, and the hint where the group's mode calls for it, to sendReminder, which starts the
 * waiting view; the answer returns as a notification to remindActivityResp, which stops it.
 */
#include "iPhone/UI/Activity/HVUIActivityRecordController.h"

#include "Core/Business/HVActivityRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivityRecord.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/HintAlert.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"
#include "iPhone/UI/Shared/TickPutBack.h"

namespace quenta {

namespace {
using ActivityViews::grey;
using ActivityViews::label;
constexpr double kRecordRowHeight = 62;
constexpr const char* kSmsCostText = "离线或者未注册成员将会收到短信提醒，短信费用需由您支付。";

// Without the image the button still works and shows its title alone.
std::shared_ptr<UIButton> footerButton(Rect frame, const std::string& title, const char* image, double capWidth,
                                       double capHeight) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControl::normal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    if (auto background = UIImage::imageNamed(image)) {
        button->setBackgroundImage(background->stretchableImageWithLeftCapWidth(capWidth, capHeight), UIControl::normal);
    }
    return button;
}

// The setting is a decimal number whose bits each stand for one hint. Text that is empty, not a
// number or too large for stoll reads as 0, so the hints are shown rather than lost.
int64_t hiddenHints() {
    const std::string stored = HVSettings::getInstance()->getPrivateSettings(HVUIActivityRecordController::kHideHintsKey);
    try {
        return stored.empty() ? 0 : std::stoll(stored);
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

HVUIActivityRecordController::HVUIActivityRecordController() {
    // Rows are counted when the table asks, so the list is empty until viewDidLoad has filled
    // arrRecord_.
    dataSource_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(arrRecord_.size()); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
}

// The observer is registered under this pointer, so it has to go before the object does.
HVUIActivityRecordController::~HVUIActivityRecordController() { HVNotificationCenter::removeObserver(this); }

// Category 2 takes the first text, 3 the second, and any other value the third: an answered list
// of category 3 is titled "投票成员".
std::string HVUIActivityRecordController::titleFor(const char* signUp, const char* vote, const char* other) const {
    return category_ == 2 ? signUp : category_ == 3 ? vote : other;
}

// An unknown group or an absent privacy flag counts as showing numbers. The result depends on
// msgGroup_ and isManager_, so it holds only once viewDidLoad has set both.
bool HVUIActivityRecordController::numbersShown() const {
    return !msgGroup_ || msgGroup_->privacyFlag.value_or(0) == 0 || isManager_;
}

void HVUIActivityRecordController::viewDidLoad() {
    setTitle(type_ == kAnswered ? titleFor("参与成员", "投票成员", "已回执成员") : titleFor("未参与成员", "未投票成员", "未回执成员"));
    arrRecord_.clear();
    // The map is ordered by its key, the login name, and the rows take over that order.
    for (const auto& [loginName, record] : dictRecord_) arrRecord_.push_back(record);

    const Size size = view()->bounds().size;
    recordTableView_ = std::make_shared<UITableView>(Rect{0, 0, 320, size.height}, UITableView::Style::plain);
    recordTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    recordTableView_->setRowHeight(kRecordRowHeight);
    recordTableView_->allowsSelection = false;
    recordTableView_->setDataSource(dataSource_);
    view()->addSubview(recordTableView_);

    // Has to come before the footer and the first row, since numbersShown reads both fields.
    msgGroup_ = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(groupID_);
    isManager_ = msgGroup_ && msgGroup_->selfIsManager;

    const std::string me = HVSettings::getInstance()->loginMobileNumber();
    // A group with nobody but the user makes no sense, so a list holding the user alone offers no
    // group button.
    const bool onlyMe = arrRecord_.size() == 1 && arrRecord_.front()->loginName == me;
    const bool showGroup = !arrRecord_.empty() && !onlyMe && numbersShown();
    // Both uses of the button need an activity ID. An answered list offers it while members are
    // left over: with 10 members and 4 records it is there, with 10 records it is not. The other
    // list offers it when there is somebody to remind.
    const bool showList =
        activityID_ && (type_ == kAnswered
                            ? HVMessageGroupBuzManager().getMemberCount(groupID_) > static_cast<int64_t>(arrRecord_.size())
                            : !arrRecord_.empty());
    // Each button takes 50 below a margin of 10: both give a height of 110 with the list button at
    // 60, one gives 60 with that button at 10.
    auto footer = std::make_shared<UIView>(Rect{0, 0, 320, 10.0 + (showList ? 50 : 0) + (showGroup ? 50 : 0)});
    footer->setBackgroundColor(UIColor::white(1));
    if (showGroup) {
        groupButton_ = footerButton({20, 10, 280, 40}, "新建互动群", "btn_cutOverNum", 12, 0);
        groupButton_->setTitleColor(UIColor::white(1), UIControl::normal);
        groupButton_->addTarget(this, [this](UIControl&) { createGroup(); }, UIControl::touchUpInside);
        footer->addSubview(groupButton_);
    }
    if (showList) {
        const std::string title = type_ == kAnswered ? titleFor("查看未参与成员", "查看未投票成员", "查看未回执成员")
                                                     : titleFor("提醒未参与成员", "提醒未投票成员", "提醒未回执成员");
        listButton_ = footerButton({20, showGroup ? 60.0 : 10.0, 280, 40}, title, "buttonBg_1", 40, 20);
        listButton_->setTitleColor(grey(49), UIControl::normal);
        if (auto held = UIImage::imageNamed("buttonBg_1Hold")) {
            listButton_->setBackgroundImage(held->stretchableImageWithLeftCapWidth(40, 20), UIControl::highlighted);
        }
        listButton_->addTarget(
            this, [this](UIControl&) { type_ == kAnswered ? checkNotJoinMember() : remind(); }, UIControl::touchUpInside);
        footer->addSubview(listButton_);
    }
    recordTableView_->setTableFooterView(footer);

    waitingView_ = ActivityViews::waitingView(size);
    waitingView_->setMessageText("请稍候...");
    // Added last so that it lies above the table and its footer.
    view()->addSubview(waitingView_);

    if (type_ == kNotAnswered) {
        // Only this list sends reminders, so only it listens. The handler holds a weak pointer
        // because the answer may arrive after the screen has been closed; a strong one would keep
        // the screen alive through its own observer.
        std::weak_ptr<UIViewController> weak = weak_from_this();
        HVNotificationCenter::addObserver(
            this,
            [weak](const Notification& notification) {
                // Copied out here because the block may run after the notification is gone.
                const Dictionary answer = notification.userInfo();
                HVNotificationCenter::performBlockOnMainThead([weak, answer] {
                    if (auto self = std::static_pointer_cast<HVUIActivityRecordController>(weak.lock())) {
                        self->remindActivityResp(answer);
                    }
                });
            },
            HVActivityRequest::kRemind);
    }
}

std::shared_ptr<UITableViewCell> HVUIActivityRecordController::cellForRow(NSIndexPath indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    // The sign is tested before the cast, as a negative row would turn into a huge index. A row
    // out of range gets a blank cell.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= arrRecord_.size()) return cell;
    const auto& record = arrRecord_[static_cast<size_t>(indexPath.row)];
    // Null when the group has no such member; the row then stays, with empty name and number.
    const auto member = HVMessageGroupBuzManager().getMemberByMobile(record->loginName, groupID_);
    const auto& content = cell->contentView();
    auto photo = HVUIImageControl::initWithFrameAndImageType({9, 7, 48, 48}, 3);
    if (member && member->headerResID() && !member->headerResID()->empty()) photo->setResourceID(*member->headerResID());
    if (member && member->regType() == 1) {
        auto badge = std::make_shared<UIImageView>(UIImage::imageNamed("status_register.png"));
        // Reaches 4 points past the right and lower edges of the 48-point photo.
        badge->setFrame({40, 40, 12, 12});
        photo->addSubview(badge);
    }
    content->addSubview(photo);
    content->addSubview(label({67, 13, 150, 18}, member ? member->name().value_or("") : "", UIFont::systemFontOfSize(17), grey(49)));
    if (numbersShown()) {
        content->addSubview(label({67, 36, 260, 15}, member ? ReceivedName::shownIdentifier(member->loginName().value_or("")) : "",
                                  UIFont::systemFontOfSize(14), grey(128)));
    }
    return cell;
}

void HVUIActivityRecordController::checkNotJoinMember() {
    Records waiting;
    for (const auto& member : HVMessageGroupBuzManager().getMembersByGroupID(groupID_)) {
        if (!member || member->status() == 1 || !member->loginName()) continue;
        // Whoever is not in dictRecord_ counts as waiting, so the map must hold everybody who
        // answered. With members A, B and C and a record for A, the new list shows B and C.
        if (dictRecord_.contains(*member->loginName())) continue;
        auto record = std::make_shared<HVModelActivityRecord>();
        record->loginName = member->loginName();
        waiting[*member->loginName()] = record;
    }
    auto list = std::make_shared<HVUIActivityRecordController>();
    list->setType(kNotAnswered);
    list->setDictRecord(std::move(waiting));
    list->setGroupID(groupID_);
    list->setActivityID(activityID_);
    list->setCategory(category_);
    list->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void HVUIActivityRecordController::remind() {
    // An absent mode counts as 0 and sends at once, without the hint.
    if (msgGroup_ && msgGroup_->mode.value_or(0) != 0) {
        showAlert(kSmsCostText, kSmsCostHint);
        return;
    }
    sendReminder();
}

void HVUIActivityRecordController::sendReminder() {
    // Returns before the waiting view starts, since without a request no answer would come to stop
    // it.
    if (!activityID_) return;
    waitingView_->start();
    HVActivityRequest::getInstance().remindActivity(*activityID_);
}

void HVUIActivityRecordController::showAlert(const std::string& text, int64_t tag) {
    // Shown until the user ticks "以后不再提示": an absent setting shows the hint.
    if ((hiddenHints() & tag) != 0) {
        sendReminder();
        return;
    }
    // UIAlertViewDelegate is a separate base class, so only a dynamic cast gets there from the
    // view controller pointer.
    auto self = std::dynamic_pointer_cast<UIAlertViewDelegate>(shared_from_this());
    const HintAlert hint(text, {6, {20, 30, 240, 110}, 10, 130}, self);
    hint.notAgainBox->setTag(static_cast<int>(tag));
    hint.notAgainBox->addTarget(this, [this](UIControl& sender) { btnNoShowClick(static_cast<UIButton&>(sender)); },
                                UIControl::touchUpInside);
    hint.alert->show();
}

void HVUIActivityRecordController::btnNoShowClick(UIButton& box) {
    const bool ticked = !box.isSelected();
    box.setSelected(ticked);
    // Read afresh so that other hints keep their bits: for tag 64, a stored 3 becomes 67 when
    // ticked and 3 again when cleared.
    const int64_t bits = hiddenHints();
    HVSettings::getInstance()->queuePrivateSettings(kHideHintsKey, ticked ? bits | box.tag() : bits & ~int64_t{box.tag()},
                                                    tickPutBackOnRefusal(box, ticked));
}

// Calls sendReminder rather than remind, which would bring up the hint again while its box is not
// ticked.
void HVUIActivityRecordController::alertView(UIAlertView&, int32_t) { sendReminder(); }

void HVUIActivityRecordController::remindActivityResp(const Dictionary& answer) {
    waitingView_->stop();
    const auto named = answer.find("activityID");
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // a missing and a mistyped ID are both dropped below.
    const auto* id = named == answer.end() ? nullptr : std::any_cast<int64_t>(&named->second);
    if (!id || !activityID_ || *id != *activityID_) return;
    const auto outcome = Outcome::from(answer);
    const std::string text = outcome && outcome->succeeded() ? "提醒信息已成功发送" : outcome ? outcome->text() : "";
    // The delegate is left empty on purpose: with this screen as delegate, closing the message
    // would run alertView and send another reminder.
    std::make_shared<UIAlertView>("", text, std::weak_ptr<UIAlertViewDelegate>(), "知道了", std::vector<std::string>{})->show();
}

void HVUIActivityRecordController::createGroup() {
    const std::string me = HVSettings::getInstance()->loginMobileNumber();
    std::vector<std::shared_ptr<HVModelUniversalContacter>> members;
    for (const auto& record : arrRecord_) {
        if (record->loginName == me) continue;
        // Records whose member is no longer found in the group are left out of the new one.
        if (auto member = HVMessageGroupBuzManager().getMemberByMobile(record->loginName, groupID_)) {
            members.push_back(HVModelUniversalContacter::initWithGroupMember(member));
        }
    }
    auto creation = ScreenNavigation::current().groupCreation(std::move(members));
    if (!creation) return;
    creation->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(creation, true);
}

}  // namespace quenta
