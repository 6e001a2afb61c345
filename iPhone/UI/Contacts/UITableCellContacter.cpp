/*
 * Lays out one editable contact row and reports what happens in its text field to the form that
 * owns the row. Focus and end-of-editing events arrive through a small field delegate, while each
 * text change arrives through a control action that calls textChanged(). Both paths lock the weak
 * form reference first, so once the form is gone the row still edits but reports nothing.
 */
#include "iPhone/UI/Contacts/UITableCellContacter.h"

#include "Core/Utils/FilterUtils.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

struct UITableCellContacter::FieldDelegate : UITextFieldDelegate {
    UITableCellContacter* cell = nullptr;

    void textFieldDidBeginEditing(UITextField&) override {
        if (const auto owner = cell->owner_.lock()) {
            owner->autoScrollContentSize();
            owner->autoScrollView(*cell);
        }
    }
    bool textFieldShouldEndEditing(UITextField& field) override {
        // Refusing to end editing keeps the field focused. The limit depends on the tag: text of
        // display length 40 is refused in a mobile field (32) but accepted in an e-mail field
        // (128).
        return !FilterUtils::overInputLength(field.text(), limitOfTag(field.tag()));
    }
    void textFieldDidEndEditing(UITextField&) override {
        if (const auto owner = cell->owner_.lock()) {
            owner->updateSectionText(*cell);
            owner->resetScrollContentSize();
        }
    }
    bool textFieldShouldReturn(UITextField& field) override {
        // Resigning asks textFieldShouldEndEditing first, so Done does not close the keyboard on
        // overlong text.
        field.resignFirstResponder();
        return true;
    }
};

UITableCellContacter::UITableCellContacter() : UITableViewCell(Style::value2, kReuseIdentifier) {
    ctLabel_ = std::make_shared<UILabel>(Rect{44, 0, 70, 44});
    ctLabel_->setNumberOfLines(8);
    ctLabel_->setBackgroundColor(std::nullopt);
    ctLabel_->setTextAlignment(UITextAlignment::right);
    ctLabel_->setFont(UIFont::boldSystemFontOfSize(13));
    ctLabel_->setTextColor(HVMoreTable::rgb(56, 84, 135));
    contentView()->addSubview(ctLabel_);

    ctTextField_ = std::make_shared<UITextField>(Rect{125, 0, 180, 44});
    ctTextField_->font = UIFont::systemFontOfSize(15);
    ctTextField_->autocorrectionType = UITextField::AutocorrectionType::no;
    ctTextField_->returnKeyType = UITextField::ReturnKeyType::done;
    ctTextField_->contentVerticalAlignment = UITextField::VerticalAlignment::center;
    fieldDelegate_ = std::make_shared<FieldDelegate>();
    // A plain pointer, because the cell owns the delegate and a shared one back would form a
    // cycle. It has no null check in the callbacks, so it is set before the field gets the
    // delegate.
    fieldDelegate_->cell = this;
    ctTextField_->setDelegate(fieldDelegate_);
    ctTextField_->addTarget(this, [this](UIControl&) { textChanged(); }, UIControl::editingChanged);
    contentView()->addSubview(ctTextField_);
    setSelectionStyle(SelectionStyle::none);
}

int UITableCellContacter::limitOfTag(int tag) {
    if (tag == kTagMobile) return 32;
    if (tag == kTagOther || tag == kTagEmail) return 128;
    return 1000;
}

void UITableCellContacter::textChanged() {
    const auto owner = owner_.lock();
    if (!owner) return;
    const std::string text = ctTextField_->text();
    // Runs for empty text too: typing one letter and deleting it gives two save checks but one
    // changeSection.
    owner->checkTextFieldCanSave(text);
    if (!text.empty()) owner->changeSection(*this);
}

}  // namespace quenta
