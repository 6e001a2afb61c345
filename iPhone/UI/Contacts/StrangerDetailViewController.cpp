/*
 * Shows a header with the number and name over a row with a save button, and offers three ways to
 * keep the person. The button passes number and name to ContactBookPerson, a tap on the row makes
 * a new contact from them, and a notification of a chosen contact adds the number to a copy of
 * that contact; the last two meet in openEditor. Without a navigation controller none of them
 * opens anything. Number and name belong set before the table draws its header, as the setters do
 * not reload it.
 */
#include "iPhone/UI/Contacts/StrangerDetailViewController.h"

#include <any>

#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Contacts/ContactBookPerson.h"
#include "iPhone/UI/Contacts/ContactEditing.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

namespace {
constexpr UIColor kStrangerBackground = Palette::rgb(190, 200, 212);
// The card picture's 75 points plus 10 above and 10 below.
constexpr double kStrangerHeaderHeight = 95;

std::shared_ptr<UILabel> strangerLabel(Rect frame, const std::string& text, double size, int lines) {
    auto shown = std::make_shared<UILabel>(frame);
    shown->setBackgroundColor(std::nullopt);
    shown->setFont(UIFont::systemFontOfSize(size));
    shown->setNumberOfLines(lines);
    shown->setText(text);
    return shown;
}
}  // namespace

// The observer captures the bare this, so it has to be removed before the screen is destroyed.
StrangerDetailViewController::~StrangerDetailViewController() { HVNotificationCenter::removeObserver(this); }

void StrangerDetailViewController::viewDidLoad() {
    setTitle(kTitle);
    table_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::grouped);
    table_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    table_->setBackgroundColor(kStrangerBackground);
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(kStrangerBackground);
    table_->setBackgroundView(background);
    source_ = std::make_shared<UITableViewDataSource>();
    source_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
        // A clear background view takes the place of the grouped style's own cell frame, leaving
        // the button alone to be seen.
        auto clear = std::make_shared<UIView>(Rect{0, 0, 320, 50});
        clear->setBackgroundColor(std::nullopt);
        cell->setBackgroundView(clear);
        auto save = std::make_shared<UIButton>(Rect{10, 10, 300, 44});
        // A picture that cannot be loaded is skipped, and the button then gets no background
        // picture for that state.
        for (const auto& [picture, state] : {std::pair{"buttonBg_1", UIControl::normal}, {"buttonBg_1Hold", UIControl::highlighted}}) {
            if (const auto image = UIImage::imageNamed(picture)) save->setBackgroundImage(image->stretchableImageWithLeftCapWidth(20, 20), state);
        }
        save->setTitle("保存到手机通讯录", UIControl::normal);
        save->setTitleColor(UIColor::white(0), UIControl::normal);
        save->addTarget(this, [this](UIControl&) { saveContactToLocal(); }, UIControl::touchDown);
        cell->contentView()->addSubview(save);
        return cell;
    };
    look_ = std::make_shared<UITableViewDelegate>();
    look_->heightForHeaderInSection = [](UITableView&, int) { return kStrangerHeaderHeight; };
    look_->viewForHeaderInSection = [this](UITableView&, int) { return headerView(); };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        table.deselectRowAtIndexPath(indexPath, true);
        if (indexPath.row != 0) return;
        // Built at the tap, from the number and name held then.
        auto contact = std::make_shared<HVModelContact>();
        contact->setInActivedCard(HVModelContactCard::cardWithMobile(mobile_, name_));
        openEditor(std::move(contact));
    };
    table_->setDataSource(source_);
    table_->setTableDelegate(look_);
    view()->addSubview(table_);

    HVNotificationCenter::addObserver(this, [this](const Notification& note) {
        const auto found = note.userInfo().find("result");
        if (found == note.userInfo().end()) return;
        // The pointer form of any_cast gives null instead of throwing when the value has another
        // type, so a notification with an unexpected result is ignored.
        const auto* chosen = std::any_cast<std::vector<std::shared_ptr<HVModelUniversalContacter>>>(&found->second);
        if (chosen) contactSelectedRespond(*chosen);
    }, kContactSelected);
}

std::shared_ptr<UIView> StrangerDetailViewController::headerView() const {
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, kStrangerHeaderHeight});
    header->setBackgroundColor(std::nullopt);
    // Sits above the header's top edge, from -200 to 0, and shows when the table is pulled down.
    auto overflow = std::make_shared<UIImageView>(Rect{0, -200, 320, 200});
    overflow->setImage(UIImage::imageNamed("overflow.png"));
    header->addSubview(overflow);
    auto card = std::make_shared<UIImageView>(Rect{10, 10, 300, 75});
    if (const auto image = UIImage::imageNamed("contact_detail_bg.png")) card->setImage(image->stretchableImageWithLeftCapWidth(100, 30));
    header->addSubview(card);
    header->addSubview(HVUIImageControl::initWithFrameAndImageType({18, 18, 48, 48}, 3));
    // With a name, the name takes the large first line and the number goes below it in size 12;
    // without one the number itself takes size 18, so the header has no empty line.
    if (!name_.empty()) {
        header->addSubview(strangerLabel({84, 22, 210, 20}, name_, 18, 1));
        header->addSubview(strangerLabel({84, 36, 210, 40}, mobile_, 12, 2));
    } else {
        header->addSubview(strangerLabel({84, 24, 210, 40}, mobile_, 18, 2));
    }
    return header;
}

void StrangerDetailViewController::saveContactToLocal() {
    if (const auto navigation = navigationController())
        ContactBookPerson::show(*navigation, ContactBookPerson::fromNumber(mobile_, name_), name_);
}

std::shared_ptr<HVModelContact> StrangerDetailViewController::contactWithNumber(const HVModelContact& contact,
                                                                                const std::string& mobile) {
    auto copy = contact.copy();
    // The first card with at least one way gets the number and the loop ends, so it is not added
    // twice. With an inActivedCard without ways and an activedCard with two, the activedCard ends
    // up with three. A null card is passed over.
    for (const auto& card : {copy->inActivedCard(), copy->activedCard()}) {
        if (!card || card->contactWayList().empty()) continue;
        auto ways = card->contactWayList();
        auto way = HVModelContactWay::initWithType(0);
        way->setValue(mobile);
        ways.push_back(std::move(way));
        card->setContactWayList(std::move(ways));
        break;
    }
    return copy;
}

void StrangerDetailViewController::contactSelectedRespond(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& chosen) {
    // Only the first chosen person is used; an empty list, a null first entry or a person without
    // a contacter opens nothing.
    if (chosen.empty() || !chosen.front()) return;
    const auto contact = chosen.front()->contacter();
    if (!contact) return;
    openEditor(contactWithNumber(*contact, mobile_));
}

void StrangerDetailViewController::openEditor(std::shared_ptr<HVModelContact> contact) {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto editor = ContactEditing::makeEditor(std::move(contact));
    navigation->pushViewController(editor, true);
}

}  // namespace quenta
