#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextAlignment.h"

namespace quenta {

// One row of the settings-like tables of the "more" tab: what it shows and the ID its tap acts by.
struct HVMoreRow {
    int ID = 0;
    std::string title;
    UITextAlignment textAlignment = UITextAlignment::left;
    UITableViewCell::AccessoryType accessoryType = UITableViewCell::AccessoryType::none;
};
using HVMoreSections = std::vector<std::vector<HVMoreRow>>;

namespace HVMoreTable {

// A colour from 0-255 components.
inline UIColor rgb(int red, int green, int blue) { return UIColor::rgba(red / 255.0, green / 255.0, blue / 255.0); }

// The background of the grouped tables, RGB(205, 213, 222).
UIColor groupedBackground();
// A grouped table filling `frame` in that background, flexible in width and height, with the
// default section header height 10 and footer height 5.
std::shared_ptr<UITableView> makeGroupedTable(Rect frame);
// A header view of 320 × 0 holding "overflow.png" above it (seen only when the table is pulled down
// past its top), `imageHeight` high.
std::shared_ptr<UIView> overflowHeader(double imageHeight);
// A label on a clear background.
std::shared_ptr<UILabel> label(Rect frame, const std::string& text, UIFont font, UIColor color);
// The height the label's lines take at its width (up to its number of lines), never less than its
// frame's: where the fonts' lines are taller than the frame allows, the label grows instead of
// cutting its text.
double fittingHeight(const UILabel& label);
// A default-style cell showing the row's title in bold `fontSize` with its alignment and accessory.
std::shared_ptr<UITableViewCell> plainCell(const HVMoreRow& row, double fontSize);

}  // namespace HVMoreTable

}  // namespace quenta
