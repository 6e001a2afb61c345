/*
 * Shows a grouped table driven by tableData_, a list of sections whose rows carry IDs; both the
 * building of cells and the handling of taps go by ID, not by position. The constructor installs
 * the table's callbacks, and viewDidLoad then makes the views and the rows before it registers the
 * observers, whose handlers use those views. Changes elsewhere arrive as notifications, which
 * reread the card or reload the table, and the cells pick up the current state while they are
 * built. Signing in and uploading a head image are started here, but their ends are reported
 * through such notifications.
 */
#include "iPhone/UI/More/HVMoreControllerV2.h"

#include "Core/Business/HVModifyMyCardHeaderImgRequest.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Business/Request/HVQueryUpdateInfoRequest.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ToastPresenter.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/More/HVMessageSettings.h"
#include "iPhone/UI/More/HVMoreAbout.h"
#include "iPhone/UI/More/HVMoreFeedback.h"
#include "iPhone/UI/Shared/FirstWindow.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr const char* kNoNetwork = "手机没有网络，请打开网络！";
constexpr double kSelfCardRowHeight = 65;
constexpr double kMoreRowHeight = 44;
// Serves both the height callback and the header view's frame, which have to agree.
// kLastFooterHeight does the same for the footer.
constexpr double kSelfCardHeaderHeight = 20;
constexpr double kLastFooterHeight = 20;

}  // namespace

HVMoreControllerV2::HVMoreControllerV2() {
    setTitle("更多");
    // The callbacks read tableData_ at each call, so the table has no sections until viewDidLoad
    // fills it.
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(tableData_.size()); };
    dataSource_->numberOfRowsInSection = [this](UITableView&, int section) {
        // A section past the end counts as having no rows instead of indexing outside the vector.
        return section < static_cast<int>(tableData_.size()) ? static_cast<int>(tableData_[section].size()) : 0;
    };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return cellForRow(indexPath); };
    tableDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath indexPath) {
        return indexPath.section == 0 ? kSelfCardRowHeight : kMoreRowHeight;
    };
    tableDelegate_->heightForHeaderInSection = [](UITableView&, int section) {
        return section == 0 ? kSelfCardHeaderHeight : 0.0;
    };
    tableDelegate_->viewForHeaderInSection = [this](UITableView&, int section) { return sectionHeader(section); };
    tableDelegate_->heightForFooterInSection = [this](UITableView&, int section) {
        return sectionFooterHeight(section);
    };
    tableDelegate_->viewForFooterInSection = [this](UITableView&, int section) { return sectionFooter(section); };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        didSelectRow(table, indexPath);
    };
    imageDelegate_->imageClick = [this](HVUIImageControl&) { imageClick(); };
}

// The observers are registered under this pointer and their closures hold it bare, so they must go
// before the object does.
HVMoreControllerV2::~HVMoreControllerV2() { HVNotificationCenter::removeObserver(this); }

void HVMoreControllerV2::viewDidLoad() {
    HVImagePickerController::viewDidLoad();
    setTitle("更多");
    view()->setBackgroundColor(HVMoreTable::rgb(190, 200, 212));

    moreTableView_ = HVMoreTable::makeGroupedTable(Rect{0, 0, 320, view()->frame().size.height});
    moreTableView_->setDataSource(dataSource_);
    moreTableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(moreTableView_);

    using Accessory = UITableViewCell::AccessoryType;
    const auto row = [](int id, const char* title) {
        return HVMoreRow{id, title, UITextAlignment::left, Accessory::disclosureIndicator};
    };
    // Rows may be reordered within a section freely, because they are found by ID. The sections
    // are less free: heights and header assume that the card is section 0, and the footer goes to
    // whichever section is last.
    tableData_ = {{{kRowSelfCard, ""}},
                  {row(kRowMessageSettings, "提醒设置"), row(kRowChangePassword, "修改密码")},
                  {row(kRowFeedback, "意见反馈"), row(kRowVersion, "版本获取"), row(kRowGuide, "入门导览"),
                   row(kRowAbout, "关于"), row(kRowHelp, "帮助")},
                  {{kRowLogin, "", UITextAlignment::center, Accessory::none}}};

    // As wide as the rows: it sits in the log-out cell's content view, which the grouped table
    // already insets by 10 on each side.
    loginButton_ = std::make_shared<UIButton>(Rect{0, 1, 300, 44});
    loginButton_->setBackgroundImage(UIImage::imageNamed("btn_quitEnter")->stretchableImageWithLeftCapWidth(12, 0),
                                     UIControl::normal);
    loginButton_->setTitle("退出登录", UIControl::normal);
    loginButton_->setTitleColor(UIColor::white(1), UIControl::normal);
    loginButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    // The button is made once and kept in a member, so its enabled state survives the reloads that
    // rebuild its cell.
    loginButton_->addTarget(
        this, [this](UIControl&) { switchAccount(); }, UIControl::touchUpInside);

    const Size size = view()->bounds().size;
    // A square of 120 centred in the view: at a width of 320 it runs from 100 to 220. The flexible
    // margins keep it centred on resizing, and being added after the table it lies above it.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{size.width / 2 - 60, size.height / 2 - 60, 120, 120});
    waitingView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                      UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    waitingView_->setProgressHidden(true);
    waitingView_->setMessageText("修改头像");
    view()->addSubview(waitingView_);

    // Comes last because the handlers use the table, the button and the waiting view without
    // checking them for null.
    observeNotifications();
}

void HVMoreControllerV2::observeNotifications() {
    HVNotificationCenter::addObserver(
        this, [this](const Notification&) { refreshSelfCard(); }, HVSyncSelfCardRequest::kSelfCardRefresh);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { refreshSelfCardHeader(notification); },
        HVSyncSelfCardRequest::kSelfCardHeaderRefresh);
    // Both announcements below end in this reload. It captures only the controller, so the first
    // observer can hold a copy of it.
    const auto reload = [this](const Notification&) { moreTableView_->reloadData(); };
    // The connection toggle's sign-in has ended: signing out is offered again.
    HVNotificationCenter::addObserver(
        this,
        [this, reload](const Notification& notification) {
            // Undoes the disabling in loginButtonPressed. The announcement's outcome is not looked
            // at, so the button comes back after a failed sign-in too.
            loginButton_->setEnabled(true);
            reload(notification);
        },
        SessionManager::kLoginAnnouncement);
    // The reload rebuilds the version row, which asks needUpdate again and so gains or loses its
    // "NEW" mark.
    HVNotificationCenter::addObserver(this, reload, SessionManager::kVersionUpdateAnnouncement);
}

void HVMoreControllerV2::viewWillAppear(bool animated) {
    HVImagePickerController::viewWillAppear(animated);
    // Rereads the card at each appearance, so a change made on a pushed screen shows on the way
    // back.
    refreshSelfCard();
}

void HVMoreControllerV2::refreshSelfCard() {
    // The card is a snapshot that selfCardCell reads, so it is replaced before the reload. It may
    // be null, which the cell allows for.
    contactCard_ = HVMyselfCardDataManager().findMySelfCard();
    moreTableView_->reloadData();
}

void HVMoreControllerV2::refreshSelfCardHeader(const Notification& notification) {
    // Stops the waiting view before the outcome is examined, so that it ends on failure as well.
    // updateImage stops it only for status -1 and leaves the other cases to this handler.
    waitingView_->stop();
    const auto outcome = Outcome::from(notification);
    if (!outcome || !outcome->succeeded()) {
        // A notification without an outcome counts as a failure and gives an alert with empty
        // text.
        ModalAlert::say(outcome ? outcome->text() : std::string());
        return;
    }
    refreshSelfCard();
}

void HVMoreControllerV2::updateImage(const std::optional<Bytes>& data) {
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        ModalAlert::say("您已离线，请登录后操作");
        return;
    }
    // The screen stays alive through the nested wait, whatever the user does meanwhile.
    const auto keepAlive = shared_from_this();
    auto request = std::make_shared<HVModifyMyCardHeaderImgRequest>(data.value_or(Bytes{}));
    // Started before the synchronous call, which returns only when the upload has ended or timed
    // out; the turning run loop lets the view show meanwhile.
    waitingView_->start();
    request->startSync(kUploadTimeout);
    // Only -1 is handled here. Other results reach the user through refreshSelfCardHeader.
    if (request->getStatus() == -1) {
        ModalAlert::say("修改头像失败");
        waitingView_->stop();
    }
}

void HVMoreControllerV2::imageClick() { showImagePicker(); }

void HVMoreControllerV2::showMyCard() { push(ScreenNavigation::current().ownCard()); }

void HVMoreControllerV2::push(std::shared_ptr<UIViewController> controller) {
    // A null controller is ignored, so callers can pass on what ScreenNavigation gives them
    // without a check of their own.
    if (!controller) return;
    // Has to be set before the push, which is when the navigation controller reads it.
    controller->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(controller, true);
}

// Searches section by section and returns the first match. kRowAbout, for example, is the fourth
// row of the third section and gives {2, 3}.
std::optional<NSIndexPath> HVMoreControllerV2::indexPathOfRow(int rowID) const {
    for (size_t section = 0; section < tableData_.size(); ++section) {
        for (size_t row = 0; row < tableData_[section].size(); ++row) {
            if (tableData_[section][row].ID == rowID) return NSIndexPath{int(section), int(row)};
        }
    }
    return std::nullopt;
}

void HVMoreControllerV2::didSelectRow(UITableView& table, NSIndexPath indexPath) {
    const int rowID = tableData_.at(indexPath.section).at(indexPath.row).ID;
    // The card's own buttons and head image handle its taps, so selecting the row itself does
    // nothing.
    if (rowID == kRowSelfCard) return;
    table.deselectRowAtIndexPath(indexPath, true);
    switch (rowID) {
        case kRowMessageSettings:
            push(std::make_shared<HVMessageSettings>());
            break;
        case kRowChangePassword:
            push(ScreenNavigation::current().passwordChange());
            break;
        case kRowFeedback:
            push(std::make_shared<HVMoreFeedback>());
            break;
        case kRowVersion:
            checkVersion();
            break;
        case kRowGuide:
            if (const auto delegate = HalvoAppDelegate::current()) delegate->showNewcomerGuide();
            break;
        case kRowAbout:
            push(std::make_shared<HVMoreAbout>());
            break;
        case kRowHelp: {
            // kHelpPath begins with a slash, so the host is joined to it with nothing in between.
            auto help = ScreenNavigation::current().webPage("帮助", "http://" + HVSettings::webHost() + kHelpPath);
            push(help);
            break;
        }
        case kRowLogin:
            loginButtonPressed();
            break;
        default:
            break;
    }
}

// Goes from the cheapest answer to the dearest: no network ends in an alert, an update already
// known is offered without a request, and only otherwise is the server asked.
void HVMoreControllerV2::checkVersion() {
    if (!Utils::connectedToNetwork()) {
        ModalAlert::say(kNoNetwork);
        return;
    }
    if (HVSettings::getInstance()->needUpdate()) {
        if (const auto delegate = HalvoAppDelegate::current()) delegate->showUpdateAlert();
        return;
    }
    // A new delegate for each check, so that the answer of an earlier one reaches nobody.
    updateInfoDelegate_ = std::make_shared<HVQueryUpdateInfoDelegate>();
    // The answer may come after the user has left this screen. The weak pointer then fails to lock
    // and the answer is dropped, and the delegate, a member here, forms no cycle with its owner.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    updateInfoDelegate_->onQueryUpdateInfoResponse = [weak](const std::string& text) {
        if (auto self = std::static_pointer_cast<HVMoreControllerV2>(weak.lock()))
            self->onQueryUpdateInfoResponse(text);
    };
    updateInfoDelegate_->onQueryUpdateInfoError = [weak](const std::string& text) {
        if (auto self = std::static_pointer_cast<HVMoreControllerV2>(weak.lock())) self->onQueryUpdateInfoError(text);
    };
    // Kept in a member so that the request outlives this function while its answer is pending.
    updateInfoRequest_ = std::make_shared<HVQueryUpdateInfoRequest>(updateInfoDelegate_);
    updateInfoRequest_->queryUpdateInfo();
}

// Answer and error are shown alike, as a toast with the text just as received.
void HVMoreControllerV2::onQueryUpdateInfoResponse(const std::string& text) {
    ToastPresenter::show(text, ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
}

void HVMoreControllerV2::onQueryUpdateInfoError(const std::string& text) {
    ToastPresenter::show(text, ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
}

void HVMoreControllerV2::switchAccount() {
    // The delegate pointer shares ownership with the controller while pointing at its
    // UIActionSheetDelegate part. shared_from_this requires the controller to be held by a
    // shared_ptr already.
    auto sheet = std::make_shared<UIActionSheet>("", std::shared_ptr<UIActionSheetDelegate>(shared_from_this(), this),
                                                 "取消", "退出登录", std::vector<std::string>{});
    sheet->setTag(kSignOutSheetTag);
    sheet->showInView(firstWindowOr(view()));
}

void HVMoreControllerV2::clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) {
    sheet.dismissWithClickedButtonIndex(index, false);
    // The sign-out title is the destructive button and there are no others, so it has index 0 and
    // cancel comes after it. The tag keeps an index 0 from some other sheet from signing the user
    // out.
    if (sheet.tag() != kSignOutSheetTag || index != 0) return;
    // The session is switched before the sign-in window is asked for, so that window opens after
    // the old user has been left.
    HVServiceInit::getInstance()->switchUser();
    if (const auto delegate = HalvoAppDelegate::current()) delegate->showGetCheckCodeWidow();
}

void HVMoreControllerV2::loginButtonPressed() {
    if (!Utils::connectedToNetwork()) {
        ModalAlert::say(kNoNetwork);
        return;
    }
    const auto settings = HVSettings::getInstance();
    // When online, the tap only disconnects and the button stays enabled, since no sign-in
    // follows.
    if (settings->sysStatus() == HVSettings::kStatusOnline) {
        HVServiceInit::getInstance()->inActiveApp();
        return;
    }
    // The button is disabled and the status set before connecting. Were the order reversed, an
    // announcement arriving during connectAndLogin would enable the button first and this line
    // would then leave it disabled.
    loginButton_->setEnabled(false);
    settings->updateStatusWithLogining();
    SessionMaintainer::getInstance()->connectAndLogin();
}

std::shared_ptr<UITableViewCell> HVMoreControllerV2::cellForRow(NSIndexPath indexPath) {
    // at() throws for an index path outside tableData_, so the table and the rows must not drift
    // apart.
    const HVMoreRow& row = tableData_.at(indexPath.section).at(indexPath.row);
    if (row.ID == kRowSelfCard) return selfCardCell();
    if (row.ID == kRowLogin) return loginCell(row);
    auto cell = HVMoreTable::plainCell(row, 15);
    if (row.ID == kRowVersion && HVSettings::getInstance()->needUpdate()) {
        // With a height of 20 in a row of 44, the top of 12 centres the mark: (44 - 20) / 2 = 12.
        auto mark = std::make_shared<UILabel>(Rect{85, 12, 200, 20});
        mark->setText("NEW");
        mark->setFont(UIFont::systemFontOfSize(10));
        mark->setTextColor(UIColor::rgba(1, 0, 0));
        mark->setBackgroundColor(std::nullopt);
        cell->contentView()->addSubview(mark);
    }
    return cell;
}

std::shared_ptr<UITableViewCell> HVMoreControllerV2::selfCardCell() {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    const auto showCard = [this](UIControl&) { showMyCard(); };
    // The card button covers 0 to 284 and the arrow button 284 to 320, so together they take taps
    // over the full width, and both open the card.
    auto cardButton = std::make_shared<UIButton>(Rect{0, 0, 284, 90});
    cardButton->addTarget(this, showCard, UIControl::touchUpInside);
    // A missing card, a missing signature and an empty one all show the prompt to write one. The
    // name instead falls back to empty text.
    const std::string sign =
        contactCard_ && contactCard_->sign && !contactCard_->sign->empty() ? *contactCard_->sign : "请编辑个性签名";
    cardButton->addSubview(HVMoreTable::label(Rect{84, 8, 200, 25},
                                              contactCard_ ? contactCard_->alias.value_or("") : "",
                                              UIFont::boldSystemFontOfSize(16), HVMoreTable::rgb(49, 49, 49)));
    auto signLabel = HVMoreTable::label(Rect{84, 28, 200, 36}, sign, UIFont::boldSystemFontOfSize(12),
                                        HVMoreTable::rgb(102, 102, 102));
    signLabel->setNumberOfLines(2);
    cardButton->addSubview(signLabel);
    cell->contentView()->addSubview(cardButton);

    // Added after the card button and so lying on top of it: a tap between 18 and 66 across
    // reaches the image and opens the picker, not the card.
    auto head = HVUIImageControl::initWithFrameAndImageType(Rect{18, 10, 48, 48}, HVUIImageControl::kHeadType);
    head->setResponseDelegateFirst(true);
    head->setDelegate(imageDelegate_);
    // Without a resource ID the control keeps the look it was created with.
    if (contactCard_ && contactCard_->headerPhotoResID) head->setResourceID(*contactCard_->headerPhotoResID);
    cell->contentView()->addSubview(head);

    auto arrowButton = std::make_shared<UIButton>(Rect{284, 0, 36, 90});
    arrowButton->addTarget(this, showCard, UIControl::touchUpInside);
    auto arrow = std::make_shared<UIImageView>(Rect{5, 32, 10, 14});
    arrow->setImage(UIImage::imageNamed("arrow_in.png"));
    arrowButton->addSubview(arrow);
    cell->contentView()->addSubview(arrowButton);
    return cell;
}

std::shared_ptr<UITableViewCell> HVMoreControllerV2::loginCell(const HVMoreRow& row) {
    auto cell = HVMoreTable::plainCell(row, 15);
    cell->textLabel()->setText("");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    // Painted in the table's own colour, so the cell's box disappears and only the button is seen.
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(moreTableView_->backgroundColor());
    cell->setBackgroundView(background);
    // There is one button for all cells ever built here; adding it to a new cell takes it out of
    // the previous one.
    cell->contentView()->addSubview(loginButton_);
    return cell;
}

std::shared_ptr<UIView> HVMoreControllerV2::sectionHeader(int section) {
    if (section != 0) return nullptr;
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, kSelfCardHeaderHeight});
    auto title = HVMoreTable::label(Rect{13, 3, 298, 15}, "个人名片资料", UIFont::boldSystemFontOfSize(12),
                                    HVMoreTable::rgb(76, 86, 108));
    title->setNumberOfLines(1);
    header->addSubview(title);
    return header;
}

double HVMoreControllerV2::sectionFooterHeight(int section) const {
    // The last section is worked out from tableData_: with four sections it is section 3. While
    // there are none the comparison is with -1, which matches no section.
    return section == static_cast<int>(tableData_.size()) - 1 ? kLastFooterHeight : 0.0;
}

std::shared_ptr<UIView> HVMoreControllerV2::sectionFooter(int section) {
    // Asks the height function instead of repeating its test, so a footer view exists exactly
    // where there is height for it. The exact comparison works because that function returns a
    // literal 0.0.
    if (sectionFooterHeight(section) == 0) return nullptr;
    auto footer = std::make_shared<UIView>(Rect{0, 0, 320, kLastFooterHeight});
    footer->setBackgroundColor(std::nullopt);
    return footer;
}

}  // namespace quenta
