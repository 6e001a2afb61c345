/*
 * Builds the shared parts of grouped table screens: the table with its background and header,
 * labels and plain cells. Each function returns a new object or a computed value and keeps no
 * state between calls.
 */
#include "iPhone/UI/Shared/HVMoreTable.h"

#include <algorithm>

#include "Platform/UIKit/UIImageView.h"

namespace quenta::HVMoreTable {

UIColor groupedBackground() { return rgb(205, 213, 222); }

std::shared_ptr<UITableView> makeGroupedTable(Rect frame) {
    auto table = std::make_shared<UITableView>(frame, UITableView::Style::grouped);
    table->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    table->setBackgroundColor(groupedBackground());
    auto background = std::make_shared<UIView>(frame);
    background->setBackgroundColor(groupedBackground());
    // In UIKit a grouped table's background view lies over its background colour, so both are
    // given the same colour.
    table->setBackgroundView(background);
    table->setTableHeaderView(overflowHeader(190));
    table->setSectionHeaderHeight(10);
    table->setSectionFooterHeight(5);
    return table;
}

std::shared_ptr<UIView> overflowHeader(double imageHeight) {
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, 0});
    // The header has no height and so takes no room above the rows. With an image height of 190
    // the picture spans y -200 to -10, wholly above the header's top.
    auto overflow = std::make_shared<UIImageView>(Rect{0, -200, 320, imageHeight});
    overflow->setImage(UIImage::imageNamed("overflow.png"));
    header->addSubview(overflow);
    return header;
}

std::shared_ptr<UILabel> label(Rect frame, const std::string& text, UIFont font, UIColor color) {
    auto made = std::make_shared<UILabel>(frame);
    made->setText(text);
    made->setFont(std::move(font));
    made->setTextColor(color);
    made->setBackgroundColor(std::nullopt);
    return made;
}

double fittingHeight(const UILabel& label) {
    const Size frame = label.frame().size;
    // The label's present height is the minimum: at 20 high, a text needing 54 gives 54 and one
    // needing 15 gives 20.
    return std::max(frame.height, label.sizeThatFits({frame.width, 0}).height);
}

std::shared_ptr<UITableViewCell> plainCell(const HVMoreRow& row, double fontSize) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    cell->textLabel()->setText(row.title);
    cell->textLabel()->setTextAlignment(row.textAlignment);
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(fontSize));
    cell->setAccessoryType(row.accessoryType);
    return cell;
}

}  // namespace quenta::HVMoreTable
