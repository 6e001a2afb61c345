#pragma once

#include <memory>

#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterViewDelegate.h"
#include "iPhone/UI/Documents/DocumentPages.h"
#include "iPhone/UI/Documents/DocumentRowCell.h"

namespace quenta {

class HVUIRefreshFooterView;
class UIActivityIndicatorView;

// What the document lists share: the pages of the user's documents, the table of their rows, the
// pull-up footer that asks for older ones and the spinner that turns until the first answer.
// Subclasses give the rows' look and what a tap does.
class DocumentListController : public UIViewController,
                               public UIScrollViewDelegate,
                               public HVUIRefreshFooterViewDelegate {
public:
    DocumentListController();
    ~DocumentListController() override;

    const std::vector<HVModelDocument>& arrFiles() const { return pages_.documents(); }
    bool reloading() const { return pages_.reloading(); }
    const std::shared_ptr<HVUIMyDocumentTableView>& tableViewFiles() const { return table_; }
    const std::shared_ptr<HVUIRefreshFooterView>& refreshFooterView() const { return footer_; }
    const std::shared_ptr<UIActivityIndicatorView>& loadingActivity() const { return spinner_; }

    void viewDidLoad() override;

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView& footer) override;
    bool refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView& footer) override;
    double tableViewFrameHeight() override;

protected:
    // The cell of a listed document.
    virtual std::shared_ptr<UITableViewCell> cellFor(const HVModelDocument& document, NSIndexPath path) = 0;
    virtual void didSelect(NSIndexPath path) = 0;
    // After every answer, once the table is reloaded.
    virtual void pagesChanged() {}

    // Reloads the table and places the footer below the rows (at least a table's height down).
    void reloadTable();

    DocumentPages pages_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();

private:
    std::shared_ptr<HVUIMyDocumentTableView> table_;
    std::shared_ptr<HVUIRefreshFooterView> footer_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
};

}  // namespace quenta
