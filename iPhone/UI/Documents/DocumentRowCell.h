#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelDocument.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

// The row of a document in the document lists: type icon, name, size text, date and, where the
// row opens the document, an arrow. Rows are 62 points high.
namespace DocumentRowCell {

constexpr double kRowHeight = 62;

// The icon of a document by the short type of its MIME type ("ic_file" for any other).
std::string iconName(const std::string& mimeType);
std::shared_ptr<UITableViewCell> make(const HVModelDocument& document, bool withArrow);

}  // namespace DocumentRowCell

// The table of the document lists: never shorter in content than itself, so that it can always be
// dragged up far enough for its pull-up footer.
class HVUIMyDocumentTableView : public UITableView {
public:
    using UITableView::UITableView;

    void setContentSize(Size size) override;
    // The bottom of the last section plus the height of the table's footer view.
    double heightOfTableView() const;
};

}  // namespace quenta
