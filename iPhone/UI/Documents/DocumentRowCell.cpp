/*
 * Lays out a document row at fixed points inside a fresh cell, and keeps a document table's
 * scrollable area at least as large as its visible one. The row maker turns the MIME type into a
 * picture name, then stacks icon, labels and, on request, the arrow on the cell's content view.
 * Absent document fields fall back to empty text or time 0, so a partly filled document still
 * gives a row.
 */
#include "iPhone/UI/Documents/DocumentRowCell.h"

#include <map>

#include "Core/Utils/CoreUtils.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {
namespace DocumentRowCell {
namespace {

// The grey runs from 0 to 255 and is scaled to 0..1, so 49 gives about 0.19, nearly black. The
// clear background lets the cell show through.
std::shared_ptr<UILabel> documentLabel(Rect frame, const std::string& text, double size, double grey) {
    auto made = std::make_shared<UILabel>(frame);
    made->setText(text);
    made->setFont(UIFont::systemFontOfSize(size));
    made->setTextColor(UIColor::white(grey / 255.0));
    made->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    return made;
}

}  // namespace

std::string iconName(const std::string& mimeType) {
    static const std::map<std::string, std::string> icons{
        {"doc", "ic_file_doc_blue"}, {"pdf", "ic_file_pdf_blue"}, {"xls", "ic_file_xls_blue"},
        {"ppt", "ic_file_ppt_blue"}, {"txt", "ic_file_txt_blue"}, {"html", "ic_file_htm_blue"},
        {"video", "ic_file_video_blue"}, {"audio", "ic_file_music_blue"}};
    // A lookup with find leaves the shared static map unchanged for an unknown type.
    const auto found = icons.find(CoreUtils::getTypeByMime(mimeType));
    return found == icons.end() ? "ic_file" : found->second;
}

std::shared_ptr<UITableViewCell> make(const HVModelDocument& document, bool withArrow) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    const auto& content = cell->contentView();
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(iconName(document.mimeType.value_or(""))));
    icon->setFrame({10, 15, 26, 33});
    content->addSubview(icon);
    content->addSubview(documentLabel({40, 11, 230, 18}, document.documentName.value_or(""), 16, 49));
    content->addSubview(documentLabel({40, 36, 200, 15}, document.showSize.value_or(""), 13, 128));
    // Right-aligned, the date ends at 225 + 65 = 290, 10 points before the arrow at 300.
    auto date = documentLabel({225, 38, 65, 12},
                              CoreUtils::getMonthDayStringWithDateEx(CoreUtils::getDateFormatWithLong(document.createTime.value_or(0))),
                              11, 178);
    date->setTextAlignment(UITextAlignment::right);
    content->addSubview(date);
    if (withArrow) {
        auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_in"));
        arrow->setFrame({300, 25, 10, 14});
        content->addSubview(arrow);
    }
    return cell;
}

}  // namespace DocumentRowCell

void HVUIMyDocumentTableView::setContentSize(Size size) {
    // The whole size is replaced, width included: content 320 x 150 in bounds of 320 x 400 becomes
    // 320 x 400.
    if (size.height < bounds().size.height) size = bounds().size;
    UITableView::setContentSize(size);
}

double HVUIMyDocumentTableView::heightOfTableView() const {
    double bottom = 0;
    // Without sections the index below would be -1, so the bottom stays 0.
    if (numberOfSections() > 0) {
        const Rect last = rectForFooterInSection(numberOfSections() - 1);
        bottom = last.maxY();
    }
    if (tableFooterView()) bottom += tableFooterView()->frame().size.height;
    return bottom;
}

}  // namespace quenta
