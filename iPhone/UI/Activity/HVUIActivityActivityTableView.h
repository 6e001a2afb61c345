#pragma once

#include "iPhone/UI/Activity/HVUIActivityTableView.h"

namespace quenta {

// The sign-up activity's table: two fixed answers, "参加" and "抱歉，无法参加", that can be neither
// edited nor deleted; the activity is always open (overt 1) and single choice.
class HVUIActivityActivityTableView : public HVUIActivityTableView {
public:
    HVUIActivityActivityTableView(Rect frame, int64_t qunId);

    int minNumOfOptions() const override { return 2; }
    bool optionEditable(int row) const override { return row == -1; }
    std::optional<std::string> editTextPlaceholder() const override { return "请输入活动内容"; }
    std::shared_ptr<UIView> editFooterOfTableView() override;
    // Makes the activity open; no box of its own.
    std::shared_ptr<UIView> customToolbarButtom() override;
    // The two answers when there are none.
    int addOptions() override;
    std::optional<std::string> activityValid() override;
};

}  // namespace quenta
