#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

// A row that shows a check mark sliding in from the left while its table edits, and an optional
// update-time line under its texts.
class MultiSelectTableCell : public UITableViewCell {
public:
    static constexpr double kCheckCentreX = 20.5;
    static constexpr double kMoveDuration = 0.3;

    static std::shared_ptr<MultiSelectTableCell> create(Style style, std::string reuseIdentifier);
    using UITableViewCell::UITableViewCell;

    void setEditing(bool editing, bool animated) override;
    bool isChecked() const { return m_checked_; }
    void setChecked(bool checked);
    void setCheckImageViewCenter(Point center, double alpha, bool animated);
    void layoutSubviews() override;
    // Lays the cell out by the previous text, then sets the text (shown from the next layout).
    void setUpdateTimeLabelText(const std::string& text);

    const std::shared_ptr<UIImageView>& checkImageView() const { return m_checkImageView_; }
    const std::shared_ptr<UILabel>& updateTimeLabel() const { return m_updateTimeLabel_; }

private:
    std::shared_ptr<UIImageView> m_checkImageView_;
    bool m_checked_ = false;
    std::shared_ptr<UILabel> m_updateTimeLabel_ = std::make_shared<UILabel>();
};

}  // namespace quenta
