#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UILabel.h"

namespace quenta {

// A rounded token for one picked object: its label on a light blue pill, a deeper blue one while
// selected (the label turns white).
class RQPickerTextFieldCell : public UIView {
public:
    static constexpr double kMaximumWidth = 250;

    static std::shared_ptr<RQPickerTextFieldCell> create(Rect frame = {});
    explicit RQPickerTextFieldCell(Rect frame = {});

    const std::shared_ptr<void>& object() const { return object_; }
    void setObject(std::shared_ptr<void> object) { object_ = std::move(object); }
    const std::string& objID() const { return objID_; }
    void setObjID(std::string objID) { objID_ = std::move(objID); }
    const std::string& label() const { return label_->text(); }
    void setLabel(std::string text) { label_->setText(std::move(text)); }
    const UIFont& font() const { return label_->font(); }
    void setFont(UIFont font) { label_->setFont(std::move(font)); }
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    const std::shared_ptr<UILabel>& labelView() const { return label_; }

    void layoutSubviews() override;
    // The label's one-line text with the padding around it, no wider than kMaximumWidth.
    Size sizeThatFits(Size size) const override;

protected:
    void drawContent(Canvas& canvas) const override;

private:
    std::shared_ptr<void> object_;
    std::string objID_;
    bool selected_ = false;
    std::shared_ptr<UILabel> label_ = std::make_shared<UILabel>();
};

}  // namespace quenta
