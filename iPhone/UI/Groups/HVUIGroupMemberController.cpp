/*
 * Shows one group member in a grouped table: the card, the directory entries when they may be
 * seen, and a row with the message count, with a send button beneath. reInitSection derives
 * fields_ and sectionCount_ from the member and directory records, and the table callbacks rely on
 * both, so it has to run before the reload that follows a change of member_. The count query made
 * on each appearance and the member notification both end in reloadData, which builds the cells
 * anew. Callbacks hold the screen weakly, so an answer that arrives after it has gone does
 * nothing.
 */
#include "iPhone/UI/Groups/HVUIGroupMemberController.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/Request/HVQueryQunMessageCountByLoginNameRequest.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/MessageComposeViewController.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/ContactComposers.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberTagController.h"
#include "iPhone/UI/Groups/HVUIQunPreMsgByLoginController.h"
#include "iPhone/UI/Shared/GroupMemberRules.h"
#include "iPhone/UI/Shared/NotificationFields.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr uint32_t kAnyMessage = 0;
constexpr double kCardMinimumHeight = 90;
constexpr double kCardHeaderHeight = 20;
constexpr double kDirectoryRowHeight = 44;
constexpr double kSendFooterHeight = 70;
constexpr UIColor kComposerTint = Palette::rgb(56, 81, 134);
constexpr UIColor kDarkText = Palette::rgb(49, 49, 49);
// The order is shared: reInitSection fills fields_ in it, and directoryCell uses the row number as
// this value, as the index into fields_ and as the index into kValueWidths.
enum DirectoryRow { kDepartment, kPosition, kMobile, kTelephone, kMail };
// The directory rows' buttons, 45 wide, the last one ending at the card's right edge (300).
constexpr double kLastButtonX = 255;
// 255 - 45 = 210, the left one of the two buttons in the mobile row.
constexpr double kFirstButtonX = kLastButtonX - 45;

std::shared_ptr<UILabel> cardLabel(Rect frame, const UIFont& font, UIColor color, const std::string& text) {
    auto made = std::make_shared<UILabel>(frame);
    made->setFont(font);
    made->setTextColor(color);
    made->setBackgroundColor(std::nullopt);
    made->setText(text);
    return made;
}

// The department of a branch path "organisation-branch-...": what follows the organisation.
std::string departmentOf(const std::optional<std::string>& path) {
    if (!path || path->empty()) return "";
    // Only the first dash splits: "head-sales-north" gives "sales-north". A path without a dash
    // names the organisation alone and gives an empty department.
    const size_t dash = path->find('-');
    return dash == std::string::npos ? "" : path->substr(dash + 1);
}
}  // namespace

HVUIGroupMemberController::HVUIGroupMemberController() = default;

// The member observer is registered under this pointer and must not outlast the screen.
HVUIGroupMemberController::~HVUIGroupMemberController() { HVNotificationCenter::removeObserver(this); }

// Needs a shared pointer that already owns the screen, so it cannot be used from the constructor.
std::shared_ptr<HVUIGroupMemberController> HVUIGroupMemberController::self() {
    return std::static_pointer_cast<HVUIGroupMemberController>(shared_from_this());
}

// A missing registration type reads as 0 and counts as not registered.
bool HVUIGroupMemberController::isRegUser() const { return member_ && member_->regType().value_or(0) == 1; }

// Seen by the rules of the member's own group; a group not cached here hides nothing.
bool HVUIGroupMemberController::numbersVisible() const {
    // Without a member the answer is also yes, but reInitSection still asks for orgMember_ before
    // it shows anything.
    const auto group = member_ ? HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(member_->groupID()) : nullptr;
    return !group || GroupMemberRules::numbersVisible(*group);
}

bool HVUIGroupMemberController::maySeeEdit() const {
    if (!member_) return false;
    // People may edit their own entry whether or not they manage the group.
    if (member_->loginName().value_or("") == HVSettings::getInstance()->loginMobileNumber()) return true;
    const auto group = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(member_->groupID());
    // A group that is not cached means no here, the reverse of numbersVisible.
    return group && group->selfIsManager;
}

void HVUIGroupMemberController::reInitSection() {
    // Either all five fields are present or none: the table reports five rows whenever there is a
    // directory section, so an entry without a value is kept with an empty string.
    fields_.clear();
    if (numbersVisible() && orgMember_) {
        const auto branch = HVOrganizationBuzManager::getParentStruct(orgMember_->memberID());
        // A member without a known branch gets an empty department.
        fields_.push_back({"部门", departmentOf(branch ? branch->path : std::nullopt)});
        fields_.push_back({"职务", orgMember_->position().value_or("")});
        fields_.push_back({"手机", orgMember_->mobile().value_or("")});
        fields_.push_back({"电话", orgMember_->telephone().value_or("")});
        fields_.push_back({"邮件", orgMember_->email().value_or("")});
    }
    // The sections are card, directory and messages, or card and messages alone. The messages are
    // in the last one either way, which is why the callbacks test for sectionCount_ - 1.
    sectionCount_ = fields_.empty() ? 2 : 3;
}

void HVUIGroupMemberController::viewDidLoad() {
    setTitle(kTitle);
    // The screen owns the objects that store these closures; a strong pointer inside them would
    // form a cycle and keep the screen alive.
    std::weak_ptr<HVUIGroupMemberController> weak = self();
    imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
    imageDelegate_->imageClick = [weak](HVUIImageControl& picture) {
        if (const auto screen = weak.lock()) screen->imageClick(picture);
    };
    // Must come before the table's first reload, whose callbacks read sectionCount_ and fields_.
    reInitSection();

    source_ = std::make_shared<UITableViewDataSource>();
    source_->numberOfSectionsInTableView = [weak](UITableView&) {
        const auto screen = weak.lock();
        return screen ? screen->sectionCount_ : 0;
    };
    source_->numberOfRowsInSection = [weak](UITableView&, int section) {
        const auto screen = weak.lock();
        // Section 1 is the directory only when there are three sections; with two it is the single
        // messages row.
        return screen && section == 1 && screen->sectionCount_ == 3 ? 5 : 1;
    };
    source_->cellForRowAtIndexPath = [weak](UITableView&, NSIndexPath path) -> std::shared_ptr<UITableViewCell> {
        const auto screen = weak.lock();
        // The table has to be given a cell, so a blank one stands in when the screen is gone.
        if (!screen) return std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
        if (path.section == 0) return screen->cardCell();
        if (path.section == screen->sectionCount_ - 1) return screen->countCell();
        return screen->directoryCell(path.row);
    };
    look_ = std::make_shared<UITableViewDelegate>();
    look_->heightForRowAtIndexPath = [weak](UITableView&, NSIndexPath path) {
        const auto screen = weak.lock();
        if (!screen) return kDirectoryRowHeight;
        // The card grows with the member's signature; the other rows are all 44 points.
        return path.section == 0 ? screen->cardHeight() : kDirectoryRowHeight;
    };
    look_->heightForHeaderInSection = [](UITableView&, int section) { return section == 0 ? kCardHeaderHeight : 10.0; };
    look_->viewForHeaderInSection = [weak](UITableView&, int section) -> std::shared_ptr<UIView> {
        const auto screen = weak.lock();
        return screen && section == 0 ? screen->cardHeader() : nullptr;
    };
    look_->heightForFooterInSection = [weak](UITableView&, int section) {
        const auto screen = weak.lock();
        // Only the last section carries the send button, so the others get no footer height.
        return screen && section == screen->sectionCount_ - 1 ? kSendFooterHeight : 0.0;
    };
    look_->viewForFooterInSection = [weak](UITableView&, int section) -> std::shared_ptr<UIView> {
        const auto screen = weak.lock();
        return screen && section == screen->sectionCount_ - 1 ? screen->sendFooter() : nullptr;
    };
    look_->didSelectRowAtIndexPath = [weak](UITableView& table, NSIndexPath path) {
        // Clears the highlight before a push, so the row is not still selected on return.
        table.deselectRowAtIndexPath(path, true);
        const auto screen = weak.lock();
        if (screen && path.section == screen->sectionCount_ - 1) screen->showMessages();
    };

    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::grouped);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setBackgroundColor(Palette::rgb(190, 200, 212));
    // The header has no height of its own. Its image spans -200 to -10, above the content, and
    // shows only while the table is pulled down.
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, 0});
    auto overflow = std::make_shared<UIImageView>(Rect{0, -200, 320, 190});
    overflow->setImage(UIImage::imageNamed("overflow.png"));
    header->addSubview(overflow);
    tableView_->setTableHeaderView(header);
    tableView_->setDataSource(source_);
    tableView_->setTableDelegate(look_);
    view()->addSubview(tableView_);
    tableView_->reloadData();

    // Asked once, when the view loads; memberChanged does not revisit the button.
    if (maySeeEdit()) {
        navigationItem().setRightBarButtonItem(
            std::make_shared<UIBarButtonItem>("编辑", UIBarButtonItem::Style::bordered, [weak] {
                if (const auto screen = weak.lock()) screen->editMember();
            }));
    }
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            // The block runs later on the main thread, when the notification passed by reference
            // may no longer exist, so it takes a copy along.
            const auto copy = notification.clone();
            HVNotificationCenter::performBlockOnMainThead([weak, copy] {
                if (const auto screen = weak.lock()) screen->memberChanged(*copy);
            });
        },
        HVMessageGroupBuzManager::kMsgGroupMember);
}

void HVUIGroupMemberController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The query is made by login name, so without one the count stays as it is.
    if (!member_ || !member_->loginName()) return;
    // A fresh delegate drops the answer of the query asked on the last appearance.
    std::weak_ptr<HVUIGroupMemberController> weak = self();
    countDelegate_ = std::make_shared<HVQueryQunMessageCountByLoginNameDelegate>();
    countDelegate_->onQueryQunMessageCountByLoginNameResponse = [weak](uint32_t count) {
        const auto screen = weak.lock();
        if (!screen) return;
        // Kept as text in the screen, so later reloads still show it, and on a return to the
        // screen the previous number stands until the new answer comes.
        screen->messageCount_ = std::to_string(count);
        // The table exists by now, since viewDidLoad runs before the first appearance.
        screen->tableView_->reloadData();
    };
    request_ = std::make_shared<HVQueryQunMessageCountByLoginNameRequest>(dialogID_, *member_->loginName(), kAnyMessage,
                                                                          countDelegate_);
    request_->queryMessageCount();
}

// Another group's change, a failed one, or the member gone from the group changes nothing.
void HVUIGroupMemberController::memberChanged(const Notification& notification) {
    const auto group = notificationField<int64_t>(notification, "groupid");
    const auto outcome = Outcome::from(notification);
    // A notification without a group, or a member without one, is ignored like a foreign group.
    if (!member_ || !group || !member_->groupID() || *group != *member_->groupID()) return;
    if (!outcome || !outcome->succeeded()) return;
    // Login name and group together pick the record, as the same person can be a member of several
    // groups.
    const auto refreshed = HVMessageGroupBuzManager().getMemberByMobile(member_->loginName(), member_->groupID());
    // Status 1 counts as gone; a missing status counts as present. In both refused cases the card
    // keeps showing the last good record.
    if (!refreshed || refreshed->status().value_or(0) == 1) return;
    member_ = refreshed;
    // orgMember_ stays as it was; the sections are worked out again because the group's rules on
    // showing numbers may answer differently now.
    reInitSection();
    tableView_->reloadData();
}

double HVUIGroupMemberController::cardHeight() const {
    const std::string sign = member_ ? member_->sign().value_or("") : "";
    if (sign.empty()) return kCardMinimumHeight;
    const double signHeight = sizeWithFont(sign, UIFont::boldSystemFontOfSize(12), {210, 200}).height;
    // 46 is the top of the signature label in cardCell, so the card ends where the label does: a
    // signature 60 points high gives 106, one of 30 gives 76 and is raised to 90. Font and width
    // of the measure must match those in cardCell, or the label and the row disagree.
    return std::max(kCardMinimumHeight, signHeight + 46);
}

std::shared_ptr<UIView> HVUIGroupMemberController::cardHeader() {
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, kCardHeaderHeight});
    header->addSubview(cardLabel({11, 0, 200, kCardHeaderHeight}, UIFont::systemFontOfSize(12), Palette::rgb(76, 86, 108),
                                 "群内自我介绍"));
    // The header is built anew on reload, so the old toggle is let go first. None is made without
    // a directory record or when the card is one's own.
    keepToggle_.reset();
    if (orgMember_ && orgMember_->mobile().value_or("") != HVSettings::getInstance()->loginMobileNumber()) {
        keepToggle_ = std::make_shared<UIButton>(Rect{320 - 90 - 10, 0, 90, kCardHeaderHeight});
        keepToggle_->setImage(UIImage::imageNamed("btn_qnKeepCard"), UIControl::normal);
        keepToggle_->setImage(UIImage::imageNamed("btn_qnKeepCard_hold"), UIControl::selected);
        // The initial state comes from the store, so a rebuilt header shows what is kept there and
        // not what the former button showed.
        keepToggle_->setSelected(HVOrganizationBuzManager::isMemberKeeped(orgMember_->mobile().value_or("")));
        std::weak_ptr<HVUIGroupMemberController> weak = self();
        keepToggle_->addTarget(
            this,
            [weak](UIControl& sender) {
                if (const auto screen = weak.lock()) screen->keepTapped(static_cast<UIButton&>(sender));
            },
            UIControl::touchUpInside);
        header->addSubview(keepToggle_);
    }
    return header;
}

void HVUIGroupMemberController::keepTapped(UIButton& toggle) {
    if (!orgMember_) return;
    const bool kept = !toggle.isSelected();
    // Switched at once, before the store is asked, so the tap is seen immediately.
    toggle.setSelected(kept);
    // The callback puts the toggle back: a tap that selected it ends unselected. The button is
    // held weakly, because a reload may have replaced it; the new one has read its own state.
    HVOrganizationBuzManager::keep(orgMember_, kept, [shown = std::weak_ptr<UIButton>(keepToggle_), kept] {
        if (const auto button = shown.lock()) button->setSelected(!kept);
    });
}

std::shared_ptr<UITableViewCell> HVUIGroupMemberController::cardCell() {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "MemberCard");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    if (!member_) return cell;
    const auto& content = cell->contentView();
    std::string head = member_->headerResID().value_or("");
    // One's own picture comes from the own card and not from the group's member record; without a
    // card the resource id is empty.
    if (member_->loginName().value_or("") == HVSettings::getInstance()->loginMobileNumber()) {
        const auto card = HVMyselfCardDataManager().findMySelfCard();
        head = card ? card->headerPhotoResID.value_or("") : "";
    }
    auto picture = HVUIImageControl::initWithFrameImageTypeAndResourceID({24, 14, 62, 62}, HVUIImageControl::kHeadType, head);
    // Taps on the picture reach the screen's imageClick through this delegate.
    picture->setDelegate(imageDelegate_);
    picture->setResponseDelegateFirst(true);
    content->addSubview(picture);
    if (isRegUser()) {
        // The badge spans 74 to 92 across and 64 to 82 down, over the lower right corner of the
        // picture, which ends at 86 and 76. It is added after the picture so that it lies on top.
        auto registered = std::make_shared<UIImageView>(Rect{74, 64, 18, 18});
        registered->setImage(UIImage::imageNamed("status_register.png"));
        content->addSubview(registered);
    }
    content->addSubview(cardLabel({100, 13, 120, 25}, UIFont::boldSystemFontOfSize(21), kDarkText, member_->name().value_or("")));
    const std::string title = member_->title().value_or("");
    auto tag = cardLabel({195, 13, 90, 28}, UIFont::systemFontOfSize(12), Palette::rgb(160, 160, 160),
                         title.empty() ? kNoTag : title);
    tag->setTextAlignment(UITextAlignment::center);
    tag->setNumberOfLines(2);
    content->addSubview(tag);
    const std::string sign = member_->sign().value_or("");
    // 14 points hold the single line of placeholder text; a real signature gets its measured
    // height, the same measure cardHeight uses.
    const double signHeight = sign.empty() ? 14 : sizeWithFont(sign, UIFont::boldSystemFontOfSize(12), {210, 200}).height;
    auto signLabel = cardLabel({100, 46, 210, signHeight}, UIFont::systemFontOfSize(12), Palette::rgb(82, 82, 82),
                               sign.empty() ? kNoSign : sign);
    // 0 lifts the line limit, so the label can fill the height measured for it.
    signLabel->setNumberOfLines(0);
    signLabel->setLineBreakMode(UILineBreakMode::characterWrap);
    content->addSubview(signLabel);
    return cell;
}

std::shared_ptr<UITableViewCell> HVUIGroupMemberController::directoryCell(int row) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "MemberDirectory");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    // Guards both the fields_ and kValueWidths lookups; a row without a field gives an empty cell.
    if (row < 0 || row >= static_cast<int>(fields_.size())) return cell;
    const NameValue& field = fields_[static_cast<size_t>(row)];
    const auto& content = cell->contentView();
    content->addSubview(cardLabel({10, 0, 50, kDirectoryRowHeight}, UIFont::systemFontOfSize(14), kDarkText, field.name));
    // Inside the card: the content view is inset from the row's edges, so the buttons end at its
    // right edge and the values stop where they begin.
    static constexpr double kValueWidths[] = {235, 205, 145, 195, 195};
    // The widths stop at the buttons: the mobile value ends at 60 + 145 = 205, before the button
    // at 210, and telephone and mail end at 60 + 195 = 255, where theirs begins. The label shows
    // what shownIdentifier returns, while the buttons act on the field's own value.
    auto value = cardLabel({60, 0, kValueWidths[row], kDirectoryRowHeight}, UIFont::boldSystemFontOfSize(14), kDarkText,
                           ReceivedName::shownIdentifier(field.value));
    // A branch path is cut in the middle, so both its beginning and its last branch stay readable.
    if (row == kDepartment) value->setLineBreakMode(UILineBreakMode::middleTruncation);
    content->addSubview(value);
    std::weak_ptr<HVUIGroupMemberController> weak = self();
    // Captures by reference, which holds because it is called only inside this method. The tap
    // handler it creates lives longer and copies the value, since reInitSection may clear fields_
    // meanwhile.
    const auto button = [&](double x, const char* image, void (HVUIGroupMemberController::*action)(const std::string&)) {
        auto made = std::make_shared<UIButton>(Rect{x, 0, 45, kDirectoryRowHeight});
        made->setImage(UIImage::imageNamed(image), UIControl::normal);
        // An empty value leaves the button visible but disabled.
        made->setEnabled(!field.value.empty());
        // The value goes with the action, not in a hidden title: a label would lay it out whole.
        made->addTarget(
            this,
            [weak, action, value = field.value](UIControl&) {
                if (const auto screen = weak.lock()) ((*screen).*action)(value);
            },
            UIControl::touchUpInside);
        content->addSubview(made);
        return made;
    };
    if (row == kMobile) {
        button(kFirstButtonX, "btn_cellPhone.png", &HVUIGroupMemberController::callNumber);
        // Built separately because sendSMS takes no value: the button is enabled by the mobile
        // field, but the message goes to the member's login name.
        auto sms = std::make_shared<UIButton>(Rect{kLastButtonX, 0, 45, kDirectoryRowHeight});
        sms->setImage(UIImage::imageNamed("btn_message.png"), UIControl::normal);
        sms->setEnabled(!field.value.empty());
        sms->addTarget(
            this,
            [weak](UIControl&) {
                if (const auto screen = weak.lock()) screen->sendSMS();
            },
            UIControl::touchUpInside);
        content->addSubview(sms);
        // A line at the left edge of each button, 32 points high with 6 above and 6 below in the
        // 44-point row.
        for (double x : {kFirstButtonX, kLastButtonX}) {
            auto line = std::make_shared<UIView>(Rect{x, 6, 1, 32});
            line->setBackgroundColor(UIColor::white(0.5, 0.3));
            content->addSubview(line);
        }
    } else if (row == kTelephone) {
        button(kLastButtonX, "btn_cellPhone2", &HVUIGroupMemberController::callNumber);
    } else if (row == kMail) {
        button(kLastButtonX, "btn_email", &HVUIGroupMemberController::sendMail);
    }
    return cell;
}

std::shared_ptr<UITableViewCell> HVUIGroupMemberController::countCell() {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "MemberMessages");
    cell->textLabel()->setText(kMessagesRow);
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    cell->textLabel()->setTextColor(kDarkText);
    // Whatever the last answer left; the reload in viewWillAppear's callback brings a newer number
    // here.
    cell->detailTextLabel()->setText(messageCount_);
    cell->detailTextLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    cell->detailTextLabel()->setTextColor(Palette::rgb(77, 100, 142));
    cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    return cell;
}

std::shared_ptr<UIView> HVUIGroupMemberController::sendFooter() {
    auto footer = std::make_shared<UIView>(Rect{0, 0, 320, kSendFooterHeight});
    // The button ends at 20 + 45 = 65, inside the footer's 70 points. A change of either has to
    // keep that, or its lower edge falls outside the footer.
    auto send = std::make_shared<UIButton>(Rect{10, 20, 300, 45});
    // A missing image leaves the button without a background. Otherwise the left 12 points keep
    // their shape while the image is widened to 300.
    if (const auto background = UIImage::imageNamed("btn_cutOverNum"))
        send->setBackgroundImage(background->stretchableImageWithLeftCapWidth(12, 0), UIControl::normal);
    send->setTitle(std::string("发送") + kProductName, UIControl::normal);
    send->setTitleColor(UIColor::white(1), UIControl::normal);
    send->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    std::weak_ptr<HVUIGroupMemberController> weak = self();
    send->addTarget(
        this,
        [weak](UIControl&) {
            if (const auto screen = weak.lock()) screen->sendMessage();
        },
        UIControl::touchUpInside);
    footer->addSubview(send);
    return footer;
}

void HVUIGroupMemberController::imageClick(HVUIImageControl& picture) {
    // No resource id means there is no picture to enlarge.
    if (picture.resourceID().empty()) return;
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(picture.resourceID());
    // The viewer is presented with a navigation controller of its own, apart from the stack this
    // screen is on.
    presentViewController(std::make_shared<UINavigationController>(viewer), true);
}

void HVUIGroupMemberController::callNumber(const std::string& number) { ScreenUtils::mobileCall(number); }

void HVUIGroupMemberController::sendSMS() {
    // Some devices cannot send texts, and there the composer must not be presented.
    if (!member_ || !MessageComposeViewController::canSendText()) return;
    auto composer = std::make_shared<MessageComposeViewController>();
    composer->setBarTintColor(kComposerTint);
    composer->setRecipients({member_->loginName().value_or("")});
    // The composer does not close itself: whether the message was sent, failed or was cancelled,
    // it has to be dismissed here.
    composer->setMessageComposeDelegate([](MessageComposeViewController& finished, MessageComposeViewController::Result) {
        finished.dismissViewControllerAnimated(false);
    });
    presentViewController(composer, true);
}

void HVUIGroupMemberController::sendMail(const std::string& address) { ContactComposers::sendEmail(*this, address); }

void HVUIGroupMemberController::sendMessage() {
    const auto navigation = navigationController();
    // The conversation is pushed, so outside a navigation stack the button does nothing.
    if (!member_ || !navigation) return;
    auto chat = ScreenNavigation::current().personConversation(member_->loginName());
    navigation->pushViewController(chat, true);
}

void HVUIGroupMemberController::showMessages() {
    const auto navigation = navigationController();
    if (!member_ || !navigation) return;
    auto messages = std::make_shared<HVUIQunPreMsgByLoginController>();
    // The same dialog and login name as in the count query, so the list matches the number in the
    // row.
    messages->setDialogID(dialogID_);
    messages->setLoginName(member_->loginName().value_or(""));
    // Takes effect only when set before the push.
    messages->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(messages, true);
}

void HVUIGroupMemberController::editMember() {
    const auto navigation = navigationController();
    if (!member_ || !navigation) return;
    auto editor = std::make_shared<HVUIGroupMemberTagController>();
    // The editor gets the very member object shown here. This screen learns of a change through
    // the member notification, after which memberChanged replaces member_ with the record read
    // again.
    editor->setMember(member_);
    navigation->pushViewController(editor, true);
}

}  // namespace quenta
