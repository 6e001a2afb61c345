/*
 * Fills a grouped table with one member's data and turns the taps on it into calls, messages,
 * mails and further screens. The constructor binds the table's data source and delegate to
 * cellForRow and footerView, and viewDidLoad puts them to use, so the member and the editable flag
 * have to be set before the view loads. Section 0 reads member_ directly, while section 1 shows
 * fields_, which buildFields derives from member_. A change to either therefore shows only after a
 * reload, which builds fresh cells but keeps the head picture's control.
 */
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"

#include <algorithm>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ImageHelper.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/ContactComposers.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/OrganizationPaths.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {

// The picture covers 14 to 76 of these 90 points and its badge ends at 82 (64 + 18), so a lower
// row would cut them.
constexpr double kHeadRowHeight = 90;
constexpr double kFieldRowHeight = 44;
// Room for the send button, which ends at 60 (15 + 45), with 5 points left beneath it.
constexpr double kDetailFooterHeight = 65;
// Used both to measure the signature and to lay it out, so the two have to stay the same number.
constexpr double kSignatureWidth = 210;
// These captions are also keys: buildFields stores them as row names and fieldCell compares
// against them to choose the layout and buttons of a row.
constexpr const char* kDepartment = "部门";
constexpr const char* kPosition = "职务";
constexpr const char* kMobile = "手机";
constexpr const char* kTelephone = "电话";
constexpr const char* kEmail = "邮件";

std::shared_ptr<UILabel> detailLabel(Rect frame, const UIFont& font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(font);
    label->setBackgroundColor(OrgScreenParts::kClear);
    return label;
}

// A 45 × 44 button of a field row that carries the number or address it acts on.
std::shared_ptr<UIButton> rowButton(double x, const char* image, const std::string& value) {
    auto button = std::make_shared<UIButton>(Rect{x, 0, 45, kFieldRowHeight});
    button->setImage(UIImage::imageNamed(image), UIControl::normal);
    // The insets leave 33 × 24 points for the image (45 - 12 by 44 - 20), while the whole button
    // stays touchable.
    button->setImageEdgeInsets({10, 6, 10, 6});
    button->setBackgroundImage(ImageHelper::colorImage(UIColor{0, 0, 1, 1}, {0, 0, 45, kFieldRowHeight}), UIControl::highlighted);
    // The title label is the carrier of the value: the handler made by act in fieldCell reads it
    // back from the tapped button.
    button->titleLabel()->setText(value);
    return button;
}

// Runs from 6 to 38 in a row of 44, leaving 6 points free above and below.
std::shared_ptr<UIView> divider(double x) {
    auto line = std::make_shared<UIView>(Rect{x, 6, 1, 32});
    line->setBackgroundColor(UIColor::gray());
    line->setAlpha(0.3);
    return line;
}

}  // namespace

// The handlers capture a plain this, because weak_from_this is still empty while the constructor
// runs. They read fields_ and member_ when the table asks, not now. Without a member fields_ is
// empty, so section 1 has no rows.
HVUIOrgMemberDetailInfoController::HVUIOrgMemberDetailInfoController() {
    rows_->numberOfSectionsInTableView = [](UITableView&) { return 2; };
    rows_->numberOfRowsInSection = [this](UITableView&, int section) {
        return section == 0 ? 1 : static_cast<int>(fields_.size());
    };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath path) {
        return path.section == 0 ? kHeadRowHeight : kFieldRowHeight;
    };
    // Section 1 reserves its 65 points even when footerView returns null for a member without a
    // mobile; the other section keeps the table's own height.
    rowsDelegate_->heightForFooterInSection = [](UITableView& table, int section) {
        return section == 1 ? kDetailFooterHeight : table.sectionFooterHeight();
    };
    rowsDelegate_->viewForFooterInSection = [this](UITableView&, int section) {
        return section == 1 ? footerView() : nullptr;
    };
}

// Undoes what viewDidLoad registered: the observer, which is keyed by this, and the delegate of a
// card request that may still be under way. request_ is null when the view never loaded.
HVUIOrgMemberDetailInfoController::~HVUIOrgMemberDetailInfoController() {
    HVNotificationCenter::removeObserver(this);
    if (request_) request_->setDelegate(nullptr);
}

void HVUIOrgMemberDetailInfoController::viewDidLoad() {
    // The callbacks below hold only a weak pointer and lock it on each run, so none of them keeps
    // the screen alive and a late one finds null and does nothing.
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgMemberDetailInfoController>(weak.lock()); };

    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    // The cast holds because this delegate is given to no request but the HVQueryCardRequest
    // below. A reply without a card clears the signature, and headCell then shows kNoSignature.
    // The text is written into the shared member object, so other holders of that member see it
    // too.
    requestDelegate_->onRequestResponse = [self](HVRequest& request) {
        const auto card = static_cast<HVQueryCardRequest&>(request).card();
        const auto controller = self();
        if (!controller || !controller->member_) return;
        controller->member_->setSign(card ? card->sign() : std::nullopt);
        controller->tableView_->reloadData();
    };
    // A failed request changes nothing: the card goes on showing the signature the member came
    // with.
    requestDelegate_->onRequestError = [](HVRequest&) {};
    request_ = std::make_shared<HVQueryCardRequest>(member_ ? member_->mobile().value_or("") : "", requestDelegate_);
    request_->startAsyn();

    navigationItem().setTitle(kTitle);
    if (isEditable_) {
        navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("编辑", UIBarButtonItem::Style::plain, [self] {
            if (auto controller = self()) controller->editMember();
        }));
    }
    navigationItem().setLeftBarButtonItem(makeBackButtonItem([self] {
        if (auto controller = self(); controller && controller->navigationController()) {
            controller->navigationController()->popViewControllerAnimated(true);
        }
    }));

    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::grouped);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(Palette::rgb(190, 200, 212));
    tableView_->setBackgroundView(background);
    // The header has no height, so it takes no room in the table. Its picture lies from -200 to
    // -10, above the first row, and comes into view only when the table is pulled down.
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, 0});
    auto overflow = std::make_shared<UIImageView>(UIImage::imageNamed("overflow.png"));
    overflow->setFrame({0, -200, 320, 190});
    header->addSubview(overflow);
    tableView_->setTableHeaderView(header);
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    // Rows do nothing when tapped; the buttons inside them and the head picture do the work.
    tableView_->allowsSelection = false;
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    view()->addSubview(tableView_);

    imageDelegate_->imageClick = [self](HVUIImageControl& control) {
        if (auto controller = self()) controller->imageClick(control);
    };
    buildFields();
    // Shown before the directory's store is open: the department and the keep once it is.
    if (!HVOrganizaionManager::ifOpen()) {
        // Rebuilding fields_ looks the department up again, and the reload makes headCell ask
        // again whether the member is kept. The reload has to follow the rebuild, since the row
        // count comes from fields_. The destructor takes the observer off.
        HVNotificationCenter::addObserver(
            this, [self](const Notification&) {
                if (const auto controller = self()) {
                    controller->buildFields();
                    controller->tableView_->reloadData();
                }
            },
            HVOrganizaionManager::kOpened);
    }
    // Someone who does not use the system yet can be invited (also instead of editing).
    if (member_ && !member_->mobile().value_or("").empty() && member_->registered().value_or(0) == 0) {
        // A missing registered value counts as 0, so such a member can be invited as well. Without
        // a mobile the message would have no recipient, hence the test for it. This has to come
        // after the edit button is set, as the later assignment wins.
        navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("邀请安装", UIBarButtonItem::Style::plain, [self] {
            if (auto controller = self()) controller->Invite();
        }));
    }
    tableView_->reloadData();
}

// Starts from an empty list because it runs again when the store opens. With a member there are
// five rows whatever is missing: an absent value, or a department whose parent is not found,
// becomes an empty string, so row positions don't shift.
void HVUIOrgMemberDetailInfoController::buildFields() {
    fields_.clear();
    if (!member_) return;
    const auto parent = HVOrganizationBuzManager::getParentStruct(member_->memberID());
    fields_.push_back({kDepartment, parent ? OrganizationPaths::department(parent->path) : ""});
    fields_.push_back({kPosition, member_->position().value_or("")});
    fields_.push_back({kMobile, member_->mobile().value_or("")});
    fields_.push_back({kTelephone, member_->telephone().value_or("")});
    fields_.push_back({kEmail, member_->email().value_or("")});
}

std::shared_ptr<UITableViewCell> HVUIOrgMemberDetailInfoController::cellForRow(NSIndexPath indexPath) {
    if (indexPath.section == 0) return headCell();
    // The index fits as long as each change of fields_ is followed by a reload, as both callers of
    // buildFields do; at() throws otherwise.
    return fieldCell(fields_.at(static_cast<size_t>(indexPath.row)));
}

std::shared_ptr<UITableViewCell> HVUIOrgMemberDetailInfoController::headCell() {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    const auto& content = cell->contentView();
    // Made once and put into each new head cell, so a reload does not set up the picture again.
    // Its resource id is the one the member had at the first build; changing the member later does
    // not alter it.
    if (!headerImgBtn_) {
        headerImgBtn_ = HVUIImageControl::initWithFrameAndImageType({24, 14, 62, 62}, 3);
        headerImgBtn_->setDelegate(imageDelegate_);
        headerImgBtn_->setResponseDelegateFirst(true);
        headerImgBtn_->setResourceID(member_ ? member_->photoResId().value_or("") : "");
    }
    content->addSubview(headerImgBtn_);
    // Any value but 0 gives the badge. It starts at (74, 64), so it overlaps the lower right
    // corner of the picture, which ends at (86, 76).
    if (member_ && member_->registered().value_or(0) != 0) {
        auto badge = std::make_shared<UIImageView>(UIImage::imageNamed("status_register.png"));
        badge->setFrame({74, 64, 18, 18});
        content->addSubview(badge);
    }
    auto name = detailLabel({100, 28, 200, 21}, UIFont::boldSystemFontOfSize(21));
    name->setText(member_ ? member_->name().value_or("") : "");
    content->addSubview(name);

    const std::string sign = member_ ? member_->sign().value_or("") : "";
    // One line of 14 points for the placeholder, otherwise the measured height up to 30, which
    // goes with the limit of two lines below. A text measuring 45 gets 30, one measuring 15 keeps
    // 15.
    const double signHeight =
        sign.empty() ? 14
                     : std::min(30.0, sizeWithFont(sign, UIFont::boldSystemFontOfSize(12), {kSignatureWidth, 200},
                                                   UILineBreakMode::middleTruncation).height);
    auto signature = detailLabel({100, 58, kSignatureWidth, signHeight}, UIFont::systemFontOfSize(12));
    signature->setText(sign.empty() ? kNoSignature : sign);
    signature->setNumberOfLines(2);
    signature->setTextColor(Palette::rgb(115, 115, 115));
    signature->setLineBreakMode(UILineBreakMode::middleTruncation);
    content->addSubview(signature);

    // Each build makes a new button, so keepButton_ refers to the one in the latest head cell. The
    // insets push its image into the upper left 17 × 15 points (37 - 20 by 28 - 13), leaving the
    // rest as touch area; the forward button mirrors this to the right.
    keepButton_ = std::make_shared<UIButton>(Rect{283, 5, 37, 28});
    keepButton_->setImage(UIImage::imageNamed("btn_qnKeepCard"), UIControl::normal);
    keepButton_->setImage(UIImage::imageNamed("btn_qnKeepCard_hold"), UIControl::selected);
    // Asked anew at each build, with the mobile as the key; a member who is null is shown as not
    // kept.
    keepButton_->setSelected(member_ && HVOrganizationBuzManager::isMemberKeeped(member_->mobile().value_or("")));
    keepButton_->setImageEdgeInsets({0, 0, 13, 20});
    keepButton_->addTarget(this, [this](UIControl&) { keep(); }, UIControl::touchDown);
    content->addSubview(keepButton_);

    auto forward = std::make_shared<UIButton>(Rect{236, 5, 37, 28});
    forward->setImage(UIImage::imageNamed("btn_qntransmit"), UIControl::normal);
    forward->setImageEdgeInsets({0, 20, 13, 0});
    forward->addTarget(this, [this](UIControl&) { transmit(); }, UIControl::touchDown);
    content->addSubview(forward);
    return cell;
}

std::shared_ptr<UITableViewCell> HVUIOrgMemberDetailInfoController::fieldCell(const NameValue& field) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value2, "");
    cell->textLabel()->setText(field.name);
    cell->textLabel()->setTextAlignment(UITextAlignment::left);
    const auto& content = cell->contentView();
    auto value = detailLabel({60, 0, 215, kFieldRowHeight}, UIFont::boldSystemFontOfSize(14));
    // Only the label shows the text that shownIdentifier returns; the buttons below carry
    // field.value itself, so calls and mails use the unaltered value.
    value->setText(ReceivedName::shownIdentifier(field.value));
    content->addSubview(value);
    // Wraps a method taking a string as a touch handler. The cast of the sender holds because
    // these handlers are attached only to buttons from rowButton.
    const auto act = [this](void (HVUIOrgMemberDetailInfoController::*action)(const std::string&)) {
        return [this, action](UIControl& sender) {
            (this->*action)(static_cast<UIButton&>(sender).titleLabel()->text());
        };
    };
    // The department has no buttons, so its text may reach to 305. Cutting in the middle keeps
    // both ends of a long path readable. The position matches no branch here and keeps the default
    // width of 215.
    if (field.name == kDepartment) {
        value->setFrame({60, 0, 245, kFieldRowHeight});
        value->setLineBreakMode(UILineBreakMode::middleTruncation);
    } else if (field.name == kMobile && HVUserMessageBuzManager::isMobile(field.value)) {
        // The text ends at 215 (60 + 155), just before the first button at 220. A mobile that
        // isMobile rejects never gets here: its row shows the text without buttons.
        value->setFrame({60, 0, 155, kFieldRowHeight});
        auto call = rowButton(220, "btn_cellPhone.png", field.value);
        call->addTarget(this, act(&HVUIOrgMemberDetailInfoController::callMobile), UIControl::touchUpInside);
        auto sms = rowButton(264, "btn_message.png", field.value);
        sms->addTarget(this, act(&HVUIOrgMemberDetailInfoController::sendSMS), UIControl::touchUpInside);
        for (const auto& view : {call, sms}) content->addSubview(view);
        content->addSubview(divider(220));
        content->addSubview(divider(264));
    } else if (field.name == kTelephone || field.name == kEmail) {
        value->setFrame({60, 0, 205, kFieldRowHeight});
        const bool phone = field.name == kTelephone;
        auto button = rowButton(264, phone ? "btn_cellPhone2" : "btn_email", field.value);
        button->addTarget(this, act(phone ? &HVUIOrgMemberDetailInfoController::callMobile : &HVUIOrgMemberDetailInfoController::sendEmail),
                          UIControl::touchUpInside);
        // An empty telephone or e-mail keeps its button in place but disabled, so the action never
        // runs with an empty value.
        button->setEnabled(!field.value.empty());
        content->addSubview(button);
    }
    return cell;
}

std::shared_ptr<UIView> HVUIOrgMemberDetailInfoController::footerView() {
    // The chat behind this button is opened by mobile, so a member without one gets no button.
    if (!member_ || member_->mobile().value_or("").empty()) return nullptr;
    auto footer = std::make_shared<UIView>(Rect{0, 0, view()->bounds().size.width, 60});
    auto send = std::make_shared<UIButton>(Rect{10, 15, view()->bounds().size.width - 20, 45});
    send->setTitle("发送Quenta", UIControl::normal);
    send->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    send->setTitleColor(UIColor::white(1), UIControl::normal);
    // Stretched between its rounded ends rather than scaled whole.
    const auto background = UIImage::imageNamed("btn_qninvite_Bg.png")->stretchableImageWithLeftCapWidth(12, 0);
    for (const auto state : {UIControl::normal, UIControl::highlighted}) send->setBackgroundImage(background, state);
    send->addTarget(this, [this](UIControl&) { sendMsg(); }, UIControl::touchUpInside);
    footer->addSubview(send);
    return footer;
}

std::string HVUIOrgMemberDetailInfoController::transmitText() const {
    if (!member_) return {};
    std::string text = member_->name().value_or("");
    const auto parent = HVOrganizationBuzManager::getParentStruct(member_->memberID());
    // The path goes out as stored, whereas the department row shows it through
    // OrganizationPaths::department. The line break precedes each added value, so nothing trails
    // at the end: name "N", no position, mobile "5" and nothing else gives "N", a break, "5".
    for (const Text& line : {member_->position(), parent ? parent->path : std::nullopt, member_->mobile(), member_->telephone(),
                             member_->email()}) {
        if (line && !line->empty()) text += "\n" + *line;
    }
    return text;
}

// The button changes at once, before the manager has answered, and the callback puts it back: from
// unselected, kept is true and the callback sets false. The callback holds the button weakly,
// because a reload may have replaced it by then, in which case there is nothing to restore.
void HVUIOrgMemberDetailInfoController::keep() {
    if (!member_ || !keepButton_) return;
    const bool kept = !keepButton_->isSelected();
    keepButton_->setSelected(kept);
    HVOrganizationBuzManager::keep(member_, kept, [button = std::weak_ptr<UIButton>(keepButton_), kept] {
        if (const auto shown = button.lock()) shown->setSelected(!kept);
    });
}

std::shared_ptr<MessageComposeViewController> HVUIOrgMemberDetailInfoController::textComposer() {
    return ContactComposers::textComposer();
}

void HVUIOrgMemberDetailInfoController::sendSMS(const std::string& number) {
    // A null composer means there is nothing to present.
    if (auto composer = textComposer()) {
        composer->setRecipients({number});
        presentViewController(composer, true);
    }
}

void HVUIOrgMemberDetailInfoController::transmit() {
    if (auto composer = textComposer()) {
        // No recipient is set, so the user chooses whom to send the card to.
        composer->setBody(transmitText());
        presentViewController(composer, true);
    }
}

void HVUIOrgMemberDetailInfoController::Invite() {
    // Testing canSendText first makes this return silently where sendSMS would go through
    // textComposer. The composer is then used without a null test, which relies on textComposer
    // giving one whenever the device can send text.
    if (!member_ || !MessageComposeViewController::canSendText()) return;
    auto composer = textComposer();
    composer->topViewController()->navigationItem().setTitle("邀请好友");
    composer->setBody(HVSettings::getInstance()->getInviteSMSText(member_->mobile().value_or("")));
    composer->setRecipients({member_->mobile().value_or("")});
    presentViewController(composer, false);
}

// Serves both the mobile and the telephone row.
void HVUIOrgMemberDetailInfoController::callMobile(const std::string& number) { ScreenUtils::mobileCall(number); }

void HVUIOrgMemberDetailInfoController::sendEmail(const std::string& address) { ContactComposers::sendEmail(*this, address); }

void HVUIOrgMemberDetailInfoController::sendMsg() {
    if (!member_ || !navigationController()) return;
    auto chat = ScreenNavigation::current().personConversation(member_->mobile());
    navigationController()->pushViewController(chat, true);
}

void HVUIOrgMemberDetailInfoController::editMember() {
    // Pushes onto the navigation controller that ScreenUtils reports as current, not onto this
    // screen's own as sendMsg does; without one, nothing happens.
    const auto navigation = ScreenUtils::getCurrentNavControllor();
    if (!navigation) return;
    auto form = std::make_shared<HVUIModifyOrgMemberController>(member_);
    // Has to be set before the push, which is when the bar's visibility is decided.
    form->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(form, true);
}

void HVUIOrgMemberDetailInfoController::imageClick(HVUIImageControl& control) {
    ContactComposers::presentPictureViewer(*this, control.resourceID());
}

}  // namespace quenta
