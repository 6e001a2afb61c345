/*
 * Lays out the name, one line per value and, when adding is allowed, the button that appends the
 * person to the phone book. The setters only store their values and viewDidLoad reads them once,
 * so the person, the name and the permission have to be set before the view loads. A tap runs
 * addToAddressBook, which ends either in an alert or in the call to the delegate.
 */
#include "Platform/AddressBookUI/UnknownPersonViewController.h"

#include "Platform/AddressBook/VCardWriter.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

namespace {

// "label  value" lines of the person's values, as the screen lists them.
std::vector<std::string> valueLines(const AddressBookPerson& person) {
    std::vector<std::string> lines;
    const auto add = [&lines](const AddressBookText& label, const std::string& text) {
        lines.push_back(label ? *label + "  " + text : text);
    };
    for (const auto& phone : person.phones) add(phone.label, phone.text);
    for (const auto& email : person.emails) add(email.label, email.text);
    for (const auto& account : person.instantMessages) {
        // The user name is preferred; the account's own text stands in when there is none.
        const auto user = account.parts.find(AddressBookKeys::kUsername);
        add(account.label, user == account.parts.end() ? account.text : user->second);
    }
    for (const auto& text : {person.organization, person.department, person.jobTitle, person.note}) {
        if (text) lines.push_back(*text);
    }
    return lines;
}

}  // namespace

void UnknownPersonViewController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::white(0.94));
    double y = 20;
    auto name = std::make_shared<UILabel>(Rect{20, y, 280, 24});
    name->setFont(UIFont::boldSystemFontOfSize(18));
    name->setBackgroundColor(std::nullopt);
    // The heading is the alternate name as set, not the person's composite name.
    name->setText(alternateName_);
    view()->addSubview(name);
    y += 34;
    for (const auto& text : valueLines(person_)) {
        auto line = std::make_shared<UILabel>(Rect{20, y, 280, 20});
        line->setFont(UIFont::systemFontOfSize(15));
        line->setBackgroundColor(std::nullopt);
        line->setText(text);
        view()->addSubview(line);
        // y is always the top of the next row: values start at 54, so three of them leave it at
        // 126 and the button begins at 142.
        y += 24;
    }
    if (!allowsAdding_) return;
    createButton_ = std::make_shared<UIButton>(Rect{20, y + 16, 280, 44});
    createButton_->setTitle(kCreateTitle, UIControl::normal);
    createButton_->setTitleColor(UIColor::white(0.2), UIControl::normal);
    createButton_->setBackgroundColor(UIColor::white(1));
    createButton_->addTarget(this, [this](UIControl&) { addToAddressBook(); }, UIControl::touchUpInside);
    view()->addSubview(createButton_);
}

void UnknownPersonViewController::addToAddressBook() {
    Error error;
    if (!VCardWriter::appendToPhoneBook(person_, &error)) {
        // The button stays enabled and the delegate is not called, so the user can try again.
        std::make_shared<UIAlertView>("", kSaveFailed, std::weak_ptr<UIAlertViewDelegate>(), "知道了", std::vector<std::string>())->show();
        return;
    }
    // Each call appends another card, so a second tap must not get through. The button is null
    // when this is called before the view has loaded or without permission to add.
    if (createButton_) createButton_->setEnabled(false);
    if (delegate_) delegate_(*this, person_);
}

}  // namespace quenta
