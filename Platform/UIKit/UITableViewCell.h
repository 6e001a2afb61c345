#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

class UITableView;

// One row of a table: a content view holding an image view, a text label and (in every style but
// the default) a detail label, an optional accessory at the right, and background views. In the
// value1 style the text and the detail share one line, each half of it, but a label without text
// when the cell is laid out gives its room to the other. The table places the cell across its
// width; layoutSubviews places the parts and runs again whenever the cell's editing state
// changes, so subclasses that override it see the new state. Layout
// metrics (points): grouped tables inset the content by kGroupedInset on both sides; editing
// indents the content of a row that may be deleted by kEditingIndent, where its delete control
// shows (a tap offers the delete confirmation); an accessory takes kAccessoryWidth at the right; a
// delete confirmation takes the button's width.
class UITableViewCell : public UIView {
public:
    enum class Style { defaultStyle, value1, value2, subtitle };
    enum class AccessoryType { none, disclosureIndicator, detailDisclosureButton, checkmark };
    enum class SelectionStyle { none, blue, gray };
    enum class EditingStyle { none, remove, insert };

    static constexpr double kGroupedInset = 10;
    static constexpr double kEditingIndent = 32;
    static constexpr double kAccessoryWidth = 30;
    static constexpr double kMargin = 10;
    static constexpr double kDeleteButtonWidth = 64;
    static constexpr double kDeleteButtonHeight = 32;
    // The line between rows, one pixel at the phone's scale.
    static constexpr double kSeparatorHeight = 0.5;

    UITableViewCell(Style style, std::string reuseIdentifier);

    Style style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<UIView>& contentView();
    const std::shared_ptr<UILabel>& textLabel();
    // None in the default style.
    const std::shared_ptr<UILabel>& detailTextLabel();
    const std::shared_ptr<UIImageView>& imageView();

    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type);
    // Shown at the right in place of the accessory type's mark.
    const std::shared_ptr<UIView>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<UIView> view);
    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style) {
        selectionStyle_ = style;
        setNeedsDisplay();
    }
    // Behind the content view, across the cell.
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isEditing() const { return editing_; }
    // Lays the cell out again at once.
    virtual void setEditing(bool editing, bool animated);
    // The delete control of a deletable row while editing; null until first shown.
    const std::shared_ptr<UIControl>& editingControl() const { return editingControl_; }
    // The swiped row's delete button; null when not shown.
    const std::shared_ptr<UIButton>& deleteConfirmationButton() const { return deleteButton_; }
    bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }

    // Called when the table hands the cell out again from its reuse pool.
    virtual void prepareForReuse() {}
    void layoutSubviews() override;
    // A tap that ends on the cell selects its row.
    void touchesEnded(const UITouch& touch) override;

protected:
    // Under the content: the white row of a grouped table, the selection's colour (unless a
    // selected background view shows it), the accessory type's mark, and the table's separator
    // along the bottom.
    void drawContent(Canvas& canvas) const override;

private:
    friend class UITableView;
    void showDeleteConfirmation(const std::string& title, UIControl::Action confirm);
    void hideDeleteConfirmation();
    bool showsEditingControl() const;
    void placeEditingControl();
    double contentLeft() const;
    double contentRight() const;
    void layoutContentParts();

    Style style_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    AccessoryType accessoryType_ = AccessoryType::none;
    std::shared_ptr<UIView> accessoryView_;
    SelectionStyle selectionStyle_ = SelectionStyle::blue;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    std::shared_ptr<UIButton> deleteButton_;
    std::shared_ptr<UIControl> editingControl_;
    bool selected_ = false;
    bool editing_ = false;
    bool deletable_ = false;  // set by the table that shows the cell
    bool grouped_ = false;  // set by the table that shows the cell
    std::weak_ptr<UITableView> table_;
};

}  // namespace quenta
