/*
 * Fills the rows of the contact lists and builds the bar with the hint that can be closed. A row
 * starts from a dequeued or new cell, and the contact then supplies its name, detail line, head
 * picture and registration mark. Whether the hint was closed is kept in the user defaults under
 * one key; hintBar neither reads nor writes it, so checking and recording it are the caller's
 * steps.
 */
#include "iPhone/UI/Contacts/ContactListRows.h"

#include <cstdio>

#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITableView.h"

namespace quenta::ContactListRows {

namespace {
bool hasText(const Text& text) { return text && !text->empty(); }
}  // namespace

std::string detailText(const HVModelContact& contact) {
    if (const Text sign = contact.getSign(); hasText(sign)) return *sign;
    if (const Text company = contact.getCompany(); hasText(company)) return *company;
    const auto ways = contact.getContactWays();
    // Only the first mobile way counts here: if its value is empty, the break leaves the later
    // ones to the next loop, which takes registered ones alone. For two mobiles with the values ""
    // and "139" the result is "139" when the second has regType 1, and an empty line otherwise.
    for (const auto& way : ways) {
        if (way && way->isMobile()) {
            if (hasText(way->value())) return *way->value();
            break;
        }
    }
    for (const auto& way : ways) {
        if (way && way->isMobile() && way->regType().value_or(0) == 1) return way->value().value_or("");
    }
    return {};
}

std::string countText(size_t count) {
    char text[64];
    // kCountFormat expects an int, hence the cast. Its fixed text takes 18 bytes in UTF-8 and an
    // int at most 11 more, so 64 bytes hold the line with its closing null.
    std::snprintf(text, sizeof text, kCountFormat, static_cast<int>(count));
    return text;
}

std::shared_ptr<UITableCellContacterListItem> cell(UITableView& table, const std::shared_ptr<HVModelContact>& contact,
                                                   int section, int row) {
    auto item = std::dynamic_pointer_cast<UITableCellContacterListItem>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!item) item = std::make_shared<UITableCellContacterListItem>(UITableViewCell::Style::subtitle, kIdentifier);
    if (!contact) return item;
    item->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
    // The substitute is written into the shared contact, not just into the label, so other holders
    // of this object read it as well.
    if (!hasText(contact->name())) contact->setName(kUnnamed);
    const std::string name = contact->name().value_or(kUnnamed);
    item->nameLabel()->setText(name);
    const std::string detail = detailText(*contact);
    item->detailLabel()->setText(detail);
    item->nameLabel()->setFrame({55, detail.empty() ? 20.0 : 10.0, 200, 18});
    const double width =
        sizeWithFont(name, UIFont::systemFontOfSize(18), {190, 5000}, UILineBreakMode::characterWrap).width;
    // The label follows the name, which starts at x 55: a name 100 points wide puts it at 174, 19
    // points past the name's end. The measuring limit of 190 keeps it at 264 or less.
    item->onlineLabel()->setFrame({width + 74, 10, 50, 20});

    const std::string photo = contact->getPhotoResID().value_or("");
    const auto picture = photo.empty() ? nullptr : UIImage::imageWithContentsOfFile(CoreUtils::getHeaderFileNameWithResID(photo));
    // Both branches set the header view and the background, because a reused cell still has what
    // its former contact left there.
    if (picture) {
        auto head = std::make_shared<UIImageView>(Rect{0, 0, 36, 36});
        head->setImage(picture);
        head->setContentMode(UIViewContentMode::scaleAspectFit);
        head->setBackgroundColor(UIColor::white(0));
        item->headerImgBtn()->setHeaderImageView(head);
        item->headerImgBtn()->setBackgroundImage(nullptr, UIControl::normal);
    } else {
        item->headerImgBtn()->setHeaderImageView(nullptr);
        item->headerImgBtn()->setBackgroundImage(UIImage::imageNamed("f00.png"), UIControl::normal);
    }
    item->headerImgBtn()->section = section;
    item->headerImgBtn()->row = row;
    item->headerImgView()->setImage(contact->isRegister() ? UIImage::imageNamed("status_register.png") : nullptr);
    return item;
}

bool hintClosed() { return UserDefaults::standard().getBool(kHintClosedKey); }

std::shared_ptr<UIView> hintBar(Rect frame, std::function<void()> close) {
    auto bar = std::make_shared<UIView>(frame);
    bar->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    auto pattern = std::make_shared<UIImageView>(Rect{0, 0, frame.size.width, kHintHeight});
    pattern->setImage(UIImage::imageNamed("tips_bg"));
    bar->addSubview(pattern);
    auto hint = std::make_shared<UILabel>(Rect{10, 0, 200, kHintHeight});
    hint->setText(kHintText);
    hint->setFont(UIFont::systemFontOfSize(15));
    hint->setTextColor(UIColor::white(1));
    hint->setBackgroundColor(std::nullopt);
    bar->addSubview(hint);
    auto closeButton = std::make_shared<UIButton>(Rect{280, 0, 40, kHintHeight});
    closeButton->setImage(UIImage::imageNamed("tips_close"), UIControl::normal);
    // A press only runs the callback, and an empty one does nothing; hiding the bar and calling
    // closeHint are left to it.
    closeButton->addTarget(bar.get(), [close = std::move(close)](UIControl&) {
        if (close) close();
    }, UIControl::touchUpInside);
    bar->addSubview(closeButton);
    return bar;
}

void closeHint() { UserDefaults::standard().setBool(kHintClosedKey, true); }

}  // namespace quenta::ContactListRows
