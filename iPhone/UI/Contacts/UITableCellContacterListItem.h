#pragma once

#include <memory>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "iPhone/UI/CustomUIkit/UIButtonHeader.h"

namespace quenta {

// The row of a personal contact list: head-picture button, the registration or online mark over
// it, the name, a detail line and an online label. Selected or highlighted, the texts turn white;
// while editing the content moves 35 points right.
class UITableCellContacterListItem : public UITableViewCell {
public:
    static constexpr double kEditingIndent = 35;

    UITableCellContacterListItem(Style style, std::string reuseIdentifier);

    const std::shared_ptr<UIButtonHeader>& headerImgBtn() const { return headerImgBtn_; }
    const std::shared_ptr<UIImageView>& headerImgView() const { return headerImgView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<UILabel>& onlineLabel() const { return onlineLabel_; }
    // A strip below the row for an expanded area; hidden.
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    // Whether the mark shows the online picture (the online label is then green when not highlighted).
    void setShowsOnline(bool online) { showsOnline_ = online; }

    int tableCellSection = 0;
    int tableCellIndex = 0;

    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated);
    void setEditing(bool editing, bool animated) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIButtonHeader> headerImgBtn_;
    std::shared_ptr<UIImageView> headerImgView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> detailLabel_;
    std::shared_ptr<UILabel> onlineLabel_;
    std::shared_ptr<UIView> bgView_;
    bool showsOnline_ = false;
};

}  // namespace quenta
