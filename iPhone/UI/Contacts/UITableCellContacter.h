#pragma once

#include <memory>

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextField.h"

namespace quenta {

class ContacterUpdateViewController;

// One contact-way row of the contact edit form: the way's label beside an editable field. It
// tells its form of every change of the text (and, while the text is not empty, of the row being
// typed into), of the start and end of editing; it keeps the keyboard while the text is longer
// than its tag allows. The form is not retained.
class UITableCellContacter : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UITableCellContacter";
    // Field tags: a mobile number, another way, an e-mail address.
    static constexpr int kTagMobile = 8;
    static constexpr int kTagOther = 9;
    static constexpr int kTagEmail = 10;

    UITableCellContacter();

    // The display length a field of the tag may hold: 32 for a mobile number, 128 for the other
    // ways and e-mail addresses, 1000 for anything else.
    static int limitOfTag(int tag);

    const std::shared_ptr<UITextField>& ctTextField() const { return ctTextField_; }
    const std::shared_ptr<UILabel>& ctLabel() const { return ctLabel_; }
    int tableCellSection() const { return tableCellSection_; }
    void setTableCellSection(int section) { tableCellSection_ = section; }
    int tableCellIndex() const { return tableCellIndex_; }
    void setTableCellIndex(int index) { tableCellIndex_ = index; }
    void setUpdateViewController(std::weak_ptr<ContacterUpdateViewController> owner) { owner_ = std::move(owner); }

private:
    struct FieldDelegate;
    void textChanged();

    std::shared_ptr<UITextField> ctTextField_;
    std::shared_ptr<UILabel> ctLabel_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    int tableCellSection_ = 0;
    int tableCellIndex_ = 0;
    std::weak_ptr<ContacterUpdateViewController> owner_;
};

}  // namespace quenta
