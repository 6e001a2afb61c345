#pragma once

#include "iPhone/UI/Activity/HVUIActivityVoteTableView.h"

namespace quenta {

// A survey's choice question: the vote's options and limit, without the SMS tip.
class HVUIActivityChoiceTableView : public HVUIActivityVoteTableView {
public:
    using HVUIActivityVoteTableView::HVUIActivityVoteTableView;

    std::optional<std::string> editTextPlaceholder() const override { return "请输入选择题正文"; }

protected:
    bool showsSmsTip() const override { return false; }
};

}  // namespace quenta
