/*
 * Fills a table with two fixed rows, documents and photos, and counts how often their totals were
 * asked for; the group id is kept but does not affect the rows.
 */
#include "iPhone/UI/Groups/HVUIGroupFileListTableView.h"

#include <array>

#include "Platform/UIKit/UILabel.h"

namespace quenta {

HVUIGroupFileListTableView::HVUIGroupFileListTableView(Rect frame, int64_t groupId)
    : UITableView(frame, Style::plain), groupId_(groupId) {
    source_->numberOfRowsInSection = [](UITableView&, int) { return 2; };
    source_->cellForRowAtIndexPath = [](UITableView&, NSIndexPath path) {
        static const std::array<const char*, 2> titles{"文档", "相片"};
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
        auto label = std::make_shared<UILabel>(Rect{20, 20, 200, 22});
        // at() throws outside 0 and 1; the row count of 2 keeps path.row within that.
        label->setText(titles.at(static_cast<size_t>(path.row)));
        cell->contentView()->addSubview(label);
        return cell;
    };
    setDataSource(source_);
}

void HVUIGroupFileListTableView::queryCountConverGroupMedia(const void*) { ++countQueries_; }

}  // namespace quenta
