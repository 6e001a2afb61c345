#pragma once

namespace quenta {

class HVUIRefreshFooterView;

// The owner of a load-more footer: it loads older entries when asked and gives its table's height.
class HVUIRefreshFooterViewDelegate {
public:
    virtual ~HVUIRefreshFooterViewDelegate() = default;

    virtual void refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView& footer) = 0;
    virtual bool refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView& footer) = 0;
    // The visible height of the table (its bounds' height).
    virtual double tableViewFrameHeight() = 0;
};

}  // namespace quenta
