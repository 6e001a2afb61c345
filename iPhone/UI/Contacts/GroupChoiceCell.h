#pragma once

#include <functional>
#include <memory>

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVModelGroupSelect;
class UIButton;

// One group of the chooser's group source: its name with the disclosure arrow, and the check
// button over the picture slot that chooses or unchooses all of its members. Its parts are made
// once and filled for each group it shows, so the table takes it back from its pool; the button
// hands the row the cell shows at the time of the press.
class GroupChoiceCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GroupCell";
    // The check button's tag is this plus the row.
    static constexpr int kCheckButtonTag = 1000;

    explicit GroupChoiceCell(std::function<void(int row)> onCheck);

    void showGroup(const HVModelGroupSelect& group, int row);
    const std::shared_ptr<UIButton>& checkButton() const { return check_; }

private:
    std::shared_ptr<UIButton> check_;
    int row_ = 0;
};

}  // namespace quenta
