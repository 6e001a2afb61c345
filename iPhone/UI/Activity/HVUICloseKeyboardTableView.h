#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"

namespace quenta {

class HVUIEditingScreen;
class HVUIStartSurveyTableViewCell;

// The survey composer's table of questions: a touch on it closes the keyboard (after the table's
// own handling), and it remembers which question cell holds the input focus.
class HVUICloseKeyboardTableView : public UITableView {
public:
    using UITableView::UITableView;

    std::shared_ptr<HVUIStartSurveyTableViewCell> firstResponderCell() const { return firstResponderCell_; }
    void setFirstResponderCell(std::shared_ptr<HVUIStartSurveyTableViewCell> cell) { firstResponderCell_ = std::move(cell); }
    void setCloser(std::weak_ptr<HVUIEditingScreen> closer) { closer_ = std::move(closer); }

    void touchesBegan(const UITouch& touch) override;

private:
    std::shared_ptr<HVUIStartSurveyTableViewCell> firstResponderCell_;
    std::weak_ptr<HVUIEditingScreen> closer_;
};

}  // namespace quenta
