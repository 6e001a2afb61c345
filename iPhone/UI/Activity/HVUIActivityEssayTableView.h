#pragma once

#include "iPhone/UI/Activity/HVUIActivityTableView.h"

namespace quenta {

// A survey's essay question: its text only.
class HVUIActivityEssayTableView : public HVUIActivityTableView {
public:
    using HVUIActivityTableView::HVUIActivityTableView;

    std::optional<std::string> editTextPlaceholder() const override { return "请输入问答题内容"; }
};

}  // namespace quenta
