/*
 * Shows the paged documents in a table and connects its scrolling to the pull-up footer. Scroll
 * events go to the footer, which calls back here to trigger loading; that asks pages_ for older
 * documents. Each answer returns through the first callback given to pages_, which stops the
 * spinner, reloads the table and then runs the subclass hook. The second callback closes the
 * footer when the wait is over.
 */
#include "iPhone/UI/Documents/DocumentListController.h"

#include <algorithm>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"

namespace quenta {

DocumentListController::DocumentListController()
    : pages_([this] {
                 if (!table_) return;  // a page another screen asked for, before this view was made
                 spinner_->stopAnimating();
                 reloadTable();
                 pagesChanged();
             },
             [this] {
                 // viewDidLoad() makes the table before the footer, so a footer implies a table
                 // and one check covers both.
                 if (footer_) footer_->refreshScrollViewDataSourceDidFinishedLoading(*table_);
             }) {}

DocumentListController::~DocumentListController() {
    // Others may share the footer through refreshFooterView(), so it can outlive this controller
    // and must not keep it as delegate.
    if (footer_) footer_->setDelegate({});
}

void DocumentListController::viewDidLoad() {
    const Size size = view()->bounds().size;
    view()->setBackgroundColor(UIColor::white(1));
    table_ = std::make_shared<HVUIMyDocumentTableView>(Rect{{0, 0}, size});
    table_->setBackgroundColor(UIColor::white(1));
    table_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    table_->setRowHeight(DocumentRowCell::kRowHeight);
    // An empty footer view keeps UIKit from drawing separator lines for rows that do not exist.
    table_->setTableFooterView(std::make_shared<UIView>(Rect{}));
    dataSource_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(arrFiles().size()); };
    // The path is used as a direct index into the documents, so the table must be reloaded
    // whenever the list changes; at() throws on a row past the end.
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return cellFor(arrFiles().at(static_cast<size_t>(path.row)), path);
    };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath path) { didSelect(path); };
    table_->setDataSource(dataSource_);
    table_->setTableDelegate(tableDelegate_);
    table_->setDelegate(std::static_pointer_cast<DocumentListController>(shared_from_this()));
    view()->addSubview(table_);

    // Starts one full view height down, just out of sight, until reloadTable() places it by the
    // rows.
    footer_ = HVUIRefreshFooterView::create({0, size.height, size.width, size.height});
    footer_->setNormalText("上拉获取历史");
    footer_->setPullingText("松开获取历史");
    footer_->setLoadingText("文档载入中…");
    footer_->setDelegate(std::static_pointer_cast<DocumentListController>(shared_from_this()));
    table_->addSubview(footer_);

    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    spinner_->setFrame({90, 10, 24, 24});
    view()->addSubview(spinner_);
    spinner_->startAnimating();

    // Comes last because the answer's callback uses the table, footer and spinner made above.
    pages_.loadNewest();
}

void DocumentListController::reloadTable() {
    if (!table_) return;
    table_->reloadData();
    const Size size = table_->bounds().size;
    // In a table 480 high, rows totalling 300 put the footer at 480, below the visible area, while
    // rows totalling 900 put it at 900.
    footer_->setFrame({0, std::max(table_->heightOfTableView(), size.height), size.width, size.height});
}

void DocumentListController::scrollViewDidScroll(UIScrollView& scrollView) { footer_->refreshScrollViewDidScroll(scrollView); }

void DocumentListController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    footer_->refreshScrollViewDidEndDragging(scrollView);
}

void DocumentListController::refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView&) { pages_.loadOlder(); }

// Reports the waiting state of pages_, which lasts a fixed time and does not end with the answer.
bool DocumentListController::refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView&) { return pages_.reloading(); }

double DocumentListController::tableViewFrameHeight() { return table_->bounds().size.height; }

}  // namespace quenta
