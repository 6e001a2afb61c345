/*
 * Shows one contact, or a group member's card, as a grouped table: a header with picture, name and
 * signature, then the contact ways in sections. rebuildRows passes the contact through the filter
 * into sections_, from which the table's callbacks read counts, heights and cells, and rowTapped
 * the way to act on. It runs at each appearance and after a contact update. The contact and the
 * group member flag have to be set before the view loads, since viewDidLoad picks the title and
 * the edit button from them.
 */
#include "iPhone/UI/Contacts/ContacterDetailViewController.h"

#include <cstdio>

#include "Core/Business/HVContactBuzManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Contacts/ContactBookPerson.h"
#include "iPhone/UI/Contacts/ContactEditing.h"
#include "iPhone/UI/CustomUIkit/ContactComposers.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {

constexpr UIColor kDetailBackground = Palette::rgb(190, 200, 212);
constexpr UIColor kText = Palette::rgb(49, 49, 49);
constexpr double kRegisteredHeader = 100;
// The invitation button in headerView spans y 95 to 139, so this height leaves 15 points under it.
constexpr double kInviteHeader = 154;
// The room a marked number has before the row's buttons.
constexpr double kMarkedNumberWidth = 105;

bool isEmpty(const Text& text) { return !text || text->empty(); }

// Entries whose value wraps over as many lines as it needs.
bool isWrapped(const std::string& name) { return name == "地址" || name == "备注" || name == "学校"; }

std::shared_ptr<UIImage> stretched(const char* name) {
    const auto image = UIImage::imageNamed(name);
    return image ? image->stretchableImageWithLeftCapWidth(20, 20) : nullptr;
}

}  // namespace

// The filter gets the login number as it is when the screen is made, while cellAt reads the
// setting again for each mobile row.
ContacterDetailViewController::ContacterDetailViewController()
    : contacterFilter_(HVSettings::getInstance()->loginMobileNumber()) {}

// The observer added in viewDidLoad captures this, so it must not outlive the screen.
ContacterDetailViewController::~ContacterDetailViewController() { HVNotificationCenter::removeObserver(this); }

// A contact without an ID is not stored yet, and the table then has one section more, with the
// save button.
bool ContacterDetailViewController::hasSaveSection() const { return contacterData_ && !contacterData_->contactID(); }

void ContacterDetailViewController::viewDidLoad() {
    view()->setBackgroundColor(kDetailBackground);
    detailTableView_ = std::make_shared<UITableView>(Rect{0, 0, 320, view()->bounds().size.height}, UITableView::Style::grouped);
    detailTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    detailTableView_->setBackgroundColor(kDetailBackground);
    // A grouped table draws its background view over its own colour, so the colour goes on such a
    // view too.
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(kDetailBackground);
    detailTableView_->setBackgroundView(background);

    source_ = std::make_shared<UITableViewDataSource>();
    // The save section comes after the contact ways: with two sections of ways it has index 2.
    // cellAt, heightAt and rowTapped take an index of sections_.size() or above for it, and have
    // to test that before they read sections_.
    source_->numberOfSectionsInTableView = [this](UITableView&) {
        return static_cast<int>(sections_.size()) + (hasSaveSection() ? 1 : 0);
    };
    source_->numberOfRowsInSection = [this](UITableView&, int section) {
        return section < static_cast<int>(sections_.size()) ? static_cast<int>(sections_[section].size()) : 1;
    };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return cellAt(indexPath); };
    look_ = std::make_shared<UITableViewDelegate>();
    look_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return heightAt(indexPath); };
    look_->heightForHeaderInSection = [this](UITableView&, int section) {
        if (section > 0) return 5.0;
        return contacterData_ && contacterData_->isRegister() ? kRegisteredHeader : kInviteHeader;
    };
    // UIKit gives a grouped section its default footer for a height of 0, so a tiny height keeps
    // the gaps small.
    look_->heightForFooterInSection = [](UITableView&, int) { return 0.1; };
    look_->viewForHeaderInSection = [this](UITableView&, int section) -> std::shared_ptr<UIView> {
        return section == 0 ? headerView() : nullptr;
    };
    look_->viewForFooterInSection = [](UITableView&, int) { return std::make_shared<UIView>(); };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        table.deselectRowAtIndexPath(indexPath, true);
        rowTapped(indexPath);
    };
    detailTableView_->setDataSource(source_);
    detailTableView_->setTableDelegate(look_);
    view()->addSubview(detailTableView_);

    setTitle(kTitle);
    // A group member's card gets no edit button, and another title when the member is no stored
    // contact.
    if (isGroupMembers_) {
        if (hasSaveSection()) setTitle(kCardTitle);
    } else {
        navigationItem().setRightBarButtonItem(
            std::make_shared<UIBarButtonItem>("编辑", UIBarButtonItem::Style::plain, [this] { editContact(); }));
    }
    headListener_ = std::make_shared<HVUIImageControlDelegate>();
    headListener_->imageClick = [this](HVUIImageControl& control) { imageClick(control); };
    HVNotificationCenter::addObserver(this, [this](const Notification&) { contacterRefresh(); },
                                      HVContactBuzManager::kContacterUpdate);
}

void ContacterDetailViewController::viewWillAppear(bool) {
    if (!contacterData_) return;
    // Rebuilt at each appearance, so a return from the editor shows the ways the contact has now.
    rebuildRows();
}

void ContacterDetailViewController::rebuildRows() {
    contacterFilter_.initArray();
    contacterFilter_.filterCommEx(contacterData_);
    sections_.clear();
    // Only way lists with entries become sections: an empty list, a list of two ways and a list of
    // one way give two sections, with 2 and 1 rows. Section numbers are therefore those of
    // sections_, not the filter's.
    for (const auto& section : contacterFilter_.filterDisItemArray()) {
        if (const auto* ways = std::get_if<HVModelContacterFilterWays::WayList>(&section); ways && !ways->empty())
            sections_.push_back(*ways);
    }
    // The table must reload as soon as sections_ changes, or it would ask for rows by counts that
    // no longer hold.
    if (detailTableView_) detailTableView_->reloadData();
}

void ContacterDetailViewController::contacterRefresh() {
    // A group member's card is no stored contact: a change of the contacts does not concern it.
    if (isGroupMembers_ && contacterData_ && !contacterData_->contactID()) return;
    const auto found = contacterData_ ? HVContactBuzManager().findContactWithID(contacterData_->contactID()) : nullptr;
    // No match sends the user back to the root, since this screen has no contact left to show; the
    // same happens when none was set.
    if (!found) {
        if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
        return;
    }
    contacterData_ = found;
    rebuildRows();
}

// The number goes into the title label and the row into the tag; the press handlers in cellAt do
// not read them, as they capture the number. The insets leave 33 by 24 points for the image.
std::shared_ptr<UIButton> ContacterDetailViewController::rowButton(double x, const char* image, const std::string& number,
                                                                   int row) {
    auto button = std::make_shared<UIButton>(Rect{x, 0, 45, 44});
    button->setImage(UIImage::imageNamed(image), UIControl::normal);
    button->setImageEdgeInsets({10, 6, 10, 6});
    button->titleLabel()->setText(number);
    button->setTag(row);
    auto line = std::make_shared<UIView>(Rect{0, 6, 1, 32});
    line->setBackgroundColor(UIColor::gray());
    line->setAlpha(0.3);
    button->addSubview(line);
    return button;
}

// Each call makes a new cell instead of dequeuing one, so the marks and buttons added as subviews
// never pile up on a reused cell.
std::shared_ptr<UITableViewCell> ContacterDetailViewController::cellAt(NSIndexPath indexPath) {
    if (indexPath.section >= static_cast<int>(sections_.size())) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
        auto clear = std::make_shared<UIView>(Rect{0, 0, 320, 50});
        clear->setBackgroundColor(std::nullopt);
        cell->setBackgroundView(clear);
        auto save = std::make_shared<UIButton>(Rect{10, 10, 300, 44});
        save->setBackgroundImage(stretched("buttonBg_1"), UIControl::normal);
        save->setBackgroundImage(stretched("buttonBg_1Hold"), UIControl::highlighted);
        save->setTitle(kSaveTitle, UIControl::normal);
        save->setTitleColor(kText, UIControl::normal);
        save->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
        save->addTarget(this, [this](UIControl&) { saveContactToLocal(); }, UIControl::touchDown);
        cell->contentView()->addSubview(save);
        return cell;
    }
    const auto& way = sections_[indexPath.section].at(indexPath.row);
    const std::string name = way->name().value_or("");
    const std::string value = way->value().value_or("");
    // A remark takes the whole row without its name in front, and returns before the mobile and
    // e-mail handling.
    if (name == "备注") {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
        cell->textLabel()->setText(value);
        cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(14));
        cell->textLabel()->setTextColor(kText);
        cell->textLabel()->setNumberOfLines(0);
        cell->textLabel()->setLineBreakMode(UILineBreakMode::wordWrap);
        return cell;
    }
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value2, "Cell");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    cell->textLabel()->setText(name);
    cell->textLabel()->setTextAlignment(UITextAlignment::left);
    cell->detailTextLabel()->setText(value);
    cell->detailTextLabel()->setTextColor(kText);
    cell->detailTextLabel()->setTextAlignment(UITextAlignment::left);
    if (isWrapped(name)) {
        cell->detailTextLabel()->setNumberOfLines(0);
        cell->detailTextLabel()->setLineBreakMode(UILineBreakMode::wordWrap);
    }
    // The blue selection marks the rows that rowTapped acts on, mobile numbers and e-mail
    // addresses; the two places have to agree.
    if (way->isMobile()) {
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
        if (way->regType().value_or(0) == 1) {
            // Just after the number, which it would hide if laid over it.
            const double numberWidth =
                sizeWithFont(value, cell->detailTextLabel()->font(), {kMarkedNumberWidth, 44}, UILineBreakMode::clip).width;
            // x counts from the detail label's left edge, where the left-aligned number starts: a
            // number 92 points wide puts the mark at 96 to 110. The limit of 105 keeps its right
            // edge at 123 or less.
            auto mark = std::make_shared<UIImageView>(Rect{numberWidth + 4, 15, 14, 14});
            mark->setImage(UIImage::imageNamed("status_register.png"));
            cell->detailTextLabel()->addSubview(mark);
        }
        // The user's own number gets no message or chat button, though rowTapped still handles a
        // tap on the row.
        if (value != HVSettings::getInstance()->loginMobileNumber()) {
            // Both buttons inside the grouped row's 300 points, which clips what lies past them.
            auto sms = rowButton(kSmsButtonX, "btn_message.png", value, indexPath.row);
            sms->addTarget(this, [this, value](UIControl&) { showSMSPicker(value); }, UIControl::touchDown);
            auto chat = rowButton(kChatButtonX, "btn_Private-letter.png", value, indexPath.row);
            chat->addTarget(this, [this, value](UIControl&) { sendMsg(value); }, UIControl::touchDown);
            cell->contentView()->addSubview(sms);
            cell->contentView()->addSubview(chat);
        }
    } else if (way->type() == HVModelContactWay::kTypeEmail) {
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
    }
    return cell;
}

double ContacterDetailViewController::heightAt(NSIndexPath indexPath) const {
    // 60 points hold the save button, which ends at y 54.
    if (indexPath.section >= static_cast<int>(sections_.size())) return 60;
    const auto& way = sections_[indexPath.section].at(indexPath.row);
    if (!isWrapped(way->name().value_or(""))) return 44;
    // Also keeps the next line from reading a missing value; 20 is the same padding with no text
    // in it.
    if (isEmpty(way->value())) return 20;
    // The text is measured 240 points wide in an 18-point font and gets 20 points of padding, so a
    // text 44 high makes a row of 64.
    return sizeWithFont(*way->value(), UIFont::systemFontOfSize(18), {240, 1000}, UILineBreakMode::wordWrap).height + 20;
}

std::shared_ptr<UIView> ContacterDetailViewController::headerView() {
    const bool invites = contacterData_ && !contacterData_->isRegister();
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, invites ? kInviteHeader : kRegisteredHeader});
    header->setBackgroundColor(std::nullopt);
    // Lies above the header's top edge, so it shows only when the table is pulled down.
    auto overflow = std::make_shared<UIImageView>(Rect{0, -200, 320, 200});
    overflow->setImage(UIImage::imageNamed("overflow.png"));
    header->addSubview(overflow);
    auto card = std::make_shared<UIImageView>(Rect{10, 10, 300, 65});
    if (const auto image = UIImage::imageNamed("contact_detail_bg.png")) card->setImage(image->stretchableImageWithLeftCapWidth(100, 30));
    header->addSubview(card);
    if (!contacterData_) return header;

    auto head = HVUIImageControl::initWithFrameAndImageType({18, 18, 48, 48}, 3);
    head->setResourceID(contacterData_->getPhotoResID().value_or(""));
    head->setDelegate(headListener_);
    header->addSubview(head);
    auto name = std::make_shared<UILabel>(Rect{84, 18, 210, 20});
    name->setFont(UIFont::boldSystemFontOfSize(16));
    name->setTextColor(UIColor::white(1));  // on the dark card
    name->setBackgroundColor(std::nullopt);
    const Text shown = contacterData_->name();
    // The substitute is only shown here; unlike ContactListRows::cell, this leaves the contact's
    // name unchanged.
    name->setText(isEmpty(shown) ? kUnnamed : *shown);
    header->addSubview(name);
    auto sign = std::make_shared<UILabel>(Rect{84, 40, 210, 30});
    sign->setNumberOfLines(2);
    sign->setFont(UIFont::systemFontOfSize(12));
    sign->setTextColor(UIColor::white(0.85));
    sign->setBackgroundColor(std::nullopt);
    const Text signature = contacterData_->getSign();
    // An empty signature reads kNoSignature only for a contact with an activedCard; others get a
    // blank line.
    sign->setText(isEmpty(signature) ? (contacterData_->activedCard() ? kNoSignature : "") : *signature);
    header->addSubview(sign);
    if (invites) {
        auto invite = std::make_shared<UIButton>(Rect{10, 95, 300, 44});
        invite->setTitle("邀请TA使用Quenta", UIControl::normal);
        invite->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        invite->setTitleColor(UIColor::white(0), UIControl::normal);
        invite->setBackgroundImage(stretched("buttonBg_1"), UIControl::normal);
        invite->setBackgroundImage(stretched("buttonBg_1Hold"), UIControl::highlighted);
        invite->addTarget(this, [this](UIControl&) { Invite(); }, UIControl::touchUpInside);
        header->addSubview(invite);
    }
    return header;
}

void ContacterDetailViewController::rowTapped(NSIndexPath indexPath) {
    if (indexPath.section >= static_cast<int>(sections_.size())) return;
    const auto& way = sections_[indexPath.section].at(indexPath.row);
    if (way->isMobile()) {
        ScreenUtils::mobileCall(way->value().value_or(""));
    } else if (way->type() == HVModelContactWay::kTypeEmail) {
        sendEmail(way->value().value_or(""));
    }
}

void ContacterDetailViewController::editContact() {
    const auto navigation = navigationController();
    if (!navigation) return;
    // The editor gets the contact shown here, where pushNewContact passes null to start a new one.
    auto editor = ContactEditing::makeEditor(contacterData_);
    navigation->pushViewController(editor, true);
}

void ContacterDetailViewController::saveContactToLocal() {
    const auto navigation = navigationController();
    // What gets saved is taken from the activedCard, so without one the press does nothing.
    if (!navigation || !contacterData_ || !contacterData_->activedCard()) return;
    const auto& card = *contacterData_->activedCard();
    ContactBookPerson::show(*navigation, ContactBookPerson::fromCard(card), card.alias().value_or(""));
}

void ContacterDetailViewController::Invite() {
    if (!contacterData_) return;
    std::vector<std::string> numbers;
    for (const auto& way : contacterData_->getContactWays()) {
        if (way && way->isMobile()) numbers.push_back(way->value().value_or(""));
    }
    // Checked before canSendText, so the user learns of a missing number even on a device that
    // cannot send texts.
    if (numbers.empty()) {
        ModalAlert::say(kNoWayToInvite);
        return;
    }
    if (!MessageComposeViewController::canSendText()) return;
    auto composer = ContactComposers::textComposer();
    composer->topViewController()->navigationItem().setTitle("邀请好友");
    // The text is made from the first number alone, though all of them become recipients; it has
    // to be read before the next line moves the vector away.
    composer->setBody(HVSettings::getInstance()->getInviteSMSText(numbers.front()));
    composer->setRecipients(std::move(numbers));
    presentViewController(composer, false);
}

void ContacterDetailViewController::showSMSPicker(const std::string& number) {
    if (auto composer = ContactComposers::textComposer()) {
        composer->setRecipients({number});
        presentViewController(composer, true);
    }
}

void ContacterDetailViewController::sendMsg(const std::string& number) {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto chat = ScreenNavigation::current().personConversation(number);
    navigation->pushViewController(chat, true);
}

void ContacterDetailViewController::sendEmail(const std::string& address) { ContactComposers::sendEmail(*this, address); }

void ContacterDetailViewController::imageClick(HVUIImageControl& control) {
    // The control carries the photo's ID that headerView gave it, so the viewer opens the picture
    // in the header.
    ContactComposers::presentPictureViewer(*this, control.resourceID());
}

}  // namespace quenta
