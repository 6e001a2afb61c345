/*
 * Lays out and draws one table row, and passes touches on it to its table. The setters store state
 * and ask for layout or display; layoutSubviews then places the parts between contentLeft and
 * contentRight, and drawContent uses contentRight too, so drawn marks line up with placed views.
 * Whether deleteButton_ is set is itself the confirmation state, and it takes precedence over the
 * delete control and the accessory. The table is held weakly, so each use locks it first and does
 * without it when it is gone.
 */
#include "Platform/UIKit/UITableViewCell.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/DetailDisclosureMark.h"
#include "Platform/UIKit/UITableView.h"

namespace quenta {

namespace {
constexpr double kDetailLeftInValue2 = 83;  // where the detail starts in the value2 style
constexpr UIColor kBlueSelection{0.02, 0.45, 0.93, 1};
constexpr UIColor kGraySelection{0.85, 0.85, 0.85, 1};
constexpr UIColor kSeparatorColour{0.88, 0.88, 0.88, 1};
constexpr UIColor kMarkColour{0.55, 0.55, 0.58, 1};
constexpr UIColor kCheckColour{0.2, 0.33, 0.53, 1};
constexpr UIColor kDeleteColour{0.8, 0.1, 0.1, 1};
constexpr double kDeleteControlSide = 22;

// The round red control with a white bar that offers a row's deletion while its table is editing.
class DeleteControl : public UIControl {
public:
    using UIControl::UIControl;

protected:
    void drawContent(Canvas& canvas) const override {
        // The control's frame is kEditingIndent (32) wide and as tall as the cell, so the 22-point
        // disc sits centred with 5 points free at each side. A corner radius of half the side
        // turns the square into a circle, and the offsets 6 and 1.5 centre the 12 by 3 bar.
        const Point middle = bounds().center();
        const double side = kDeleteControlSide;
        canvas.fillRoundedRect({{middle.x - side / 2, middle.y - side / 2}, {side, side}}, side / 2, kDeleteColour);
        canvas.fillRoundedRect({{middle.x - 6, middle.y - 1.5}, {12, 3}}, 1, UIColor::white(1));
    }
};

// The mark of an accessory type in the accessory's room at the right of the cell.
void drawAccessoryMark(Canvas& canvas, UITableViewCell::AccessoryType type, Rect room) {
    using Type = UITableViewCell::AccessoryType;
    const TextStyle mark{UIFont::boldSystemFontOfSize(20), type == Type::checkmark ? kCheckColour : kMarkColour,
                         UITextAlignment::center, UILineBreakMode::clip};
    switch (type) {
        case Type::none: return;
        case Type::disclosureIndicator: drawTextLine(canvas, "›", mark, room); return;
        case Type::checkmark: drawTextLine(canvas, "✓", mark, room); return;
        case Type::detailDisclosureButton: drawDetailDisclosureMark(canvas, room, false); return;
    }
}

// The width an accessory takes at the right of the cell: an accessory view wider than the usual
// room takes its own width with a margin on each side.
double accessoryRoom(const UIView* view) {
    // Without a view this is 0, so the usual 30 applies. A view 8 wide needs 28 and still gets 30;
    // one 40 wide gets 60.
    const double viewWidth = view ? view->bounds().size.width + 2 * UITableViewCell::kMargin : 0;
    return std::max(UITableViewCell::kAccessoryWidth, viewWidth);
}
}  // namespace

// The parts are created here but attached only by contentView(). detailTextLabel_ stays null in
// the default style, so code that runs for every style has to check it.
UITableViewCell::UITableViewCell(Style style, std::string reuseIdentifier)
    : UIView(makeRect(0, 0, 320, UITableView::kDefaultRowHeight)),
      style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<UIView>()),
      textLabel_(std::make_shared<UILabel>()),
      imageView_(std::make_shared<UIImageView>()) {
    textLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    if (style_ != Style::defaultStyle) {
        detailTextLabel_ = std::make_shared<UILabel>();
        detailTextLabel_->setFont(UIFont::systemFontOfSize(style_ == Style::subtitle ? 14 : 17));
        detailTextLabel_->setTextColor(UIColor::gray());
        if (style_ == Style::value1) detailTextLabel_->setTextAlignment(UITextAlignment::right);
    }
}

const std::shared_ptr<UIView>& UITableViewCell::contentView() {
    // The parts are attached on first use, and again only if the content view has since left this
    // cell.
    if (contentView_->superview().get() != this) {
        addSubview(contentView_);
        contentView_->addSubview(imageView_);
        contentView_->addSubview(textLabel_);
        if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
    }
    return contentView_;
}

const std::shared_ptr<UILabel>& UITableViewCell::textLabel() {
    // Attaches the content view first, so the label a caller fills in is already part of the cell.
    contentView();
    return textLabel_;
}

const std::shared_ptr<UILabel>& UITableViewCell::detailTextLabel() {
    contentView();
    return detailTextLabel_;
}

const std::shared_ptr<UIImageView>& UITableViewCell::imageView() {
    contentView();
    return imageView_;
}

void UITableViewCell::setAccessoryType(AccessoryType type) {
    accessoryType_ = type;
    // The type changes both where the content ends and what drawContent paints, so layout and
    // display are both needed.
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
    // The old view must leave the cell before the member is overwritten, or it would stay on
    // screen beside the new one. Null just clears the accessory.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps it beneath everything else; a selected background already showing there moves
    // up to 1.
    if (backgroundView_) insertSubviewAtIndex(backgroundView_, 0);
    setNeedsLayout();
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    // Applying the unchanged state again puts the new view in place at once if the row is
    // selected. The call is virtual, so a subclass's override runs too.
    setSelected(selected_, false);
}

void UITableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    // The selection is remembered even under SelectionStyle::none; only its display is suppressed.
    const bool showsSelection = selected_ && selectionStyle_ != SelectionStyle::none;
    textLabel_->setHighlighted(showsSelection);
    if (selectedBackgroundView_) {
        if (showsSelection) {
            insertSubviewAtIndex(selectedBackgroundView_, backgroundView_ ? 1 : 0);
            // The frame is set here because this method asks for display, not for layout.
            selectedBackgroundView_->setFrame(bounds());
        } else {
            selectedBackgroundView_->removeFromSuperview();
        }
    }
    setNeedsDisplay();
}

void UITableViewCell::setEditing(bool editing, bool) {
    editing_ = editing;
    setNeedsLayout();
    // Applies the layout before returning, so showDeleteConfirmation and hideDeleteConfirmation
    // must update deleteButton_ before they call this.
    layoutIfNeeded();
    setNeedsDisplay();
}

// A confirmation also sets editing_, so it is excluded here; a row showing the delete button is
// therefore not indented.
bool UITableViewCell::showsEditingControl() const { return editing_ && deletable_ && !showingDeleteConfirmation(); }

double UITableViewCell::contentLeft() const {
    const double inset = grouped_ ? kGroupedInset : 0;
    // A deletable row being edited in a grouped table starts at 10 + 32 = 42.
    return inset + (showsEditingControl() ? kEditingIndent : 0);
}

void UITableViewCell::placeEditingControl() {
    // This runs on every layout, so the control is created once and afterwards only hidden or
    // shown.
    if (!showsEditingControl()) {
        if (editingControl_) editingControl_->setHidden(true);
        return;
    }
    if (!editingControl_) {
        editingControl_ = std::make_shared<DeleteControl>();
        editingControl_->addTarget(this, [this](UIControl&) {
            // The row is looked up at the time of the tap, since a reused cell may stand for a
            // different one by then. A cell the table no longer places does nothing.
            const auto table = table_.lock();
            if (!table) return;
            if (const auto at = table->indexPathForCell(*this)) table->offerDeletion(*at);
        }, UIControl::touchUpInside);
        addSubview(editingControl_);
    }
    editingControl_->setHidden(false);
    editingControl_->setFrame(makeRect(grouped_ ? kGroupedInset : 0, 0, kEditingIndent, bounds().size.height));
    bringSubviewToFront(editingControl_);
}

double UITableViewCell::contentRight() const {
    double right = bounds().size.width - (grouped_ ? kGroupedInset : 0);
    // Tested before the accessory because the button replaces it. In a plain cell 320 wide the
    // content ends at 320 - 64 - 10 = 246, exactly the left edge layoutSubviews gives the button.
    if (showingDeleteConfirmation()) return right - kDeleteButtonWidth - kMargin;
    // The accessory is not shown while editing, so the content takes over its room.
    if (!editing_ && (accessoryView_ || accessoryType_ != AccessoryType::none)) right -= accessoryRoom(accessoryView_.get());
    return right;
}

void UITableViewCell::layoutSubviews() {
    const Rect cell = bounds();
    // Makes sure the parts are attached before they get frames. layoutContentParts comes last
    // because it measures the content view's new bounds.
    contentView();
    const double left = contentLeft();
    contentView_->setFrame(makeRect(left, 0, std::max(0.0, contentRight() - left), cell.size.height));
    if (backgroundView_) backgroundView_->setFrame(cell);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(cell);
    if (accessoryView_) {
        const Size size = accessoryView_->bounds().size;
        // The accessory's room begins at contentRight(), and half the spare width centres the view
        // in it: a view 40 wide in a plain cell of 320 has the room from 260 to 320 and starts at
        // 270.
        accessoryView_->setFrame(makeRect(contentRight() + (accessoryRoom(accessoryView_.get()) - size.width) / 2,
                                          (cell.size.height - size.height) / 2, size.width, size.height));
        accessoryView_->setHidden(editing_);
    }
    placeEditingControl();
    if (deleteButton_) {
        const double height = std::min(kDeleteButtonHeight, cell.size.height);
        deleteButton_->setFrame(makeRect(cell.size.width - (grouped_ ? kGroupedInset : 0) - kMargin - kDeleteButtonWidth,
                                         (cell.size.height - height) / 2, kDeleteButtonWidth, height));
    }
    layoutContentParts();
}

void UITableViewCell::drawContent(Canvas& canvas) const {
    const Rect cell = bounds();
    const double inset = grouped_ ? kGroupedInset : 0;
    // The painted row leaves out the grouped inset on both sides: a cell 320 wide paints from 10
    // to 310.
    const Rect row{{cell.minX() + inset, cell.minY()}, {std::max(0.0, cell.size.width - 2 * inset), cell.size.height}};
    if (grouped_ && !backgroundView_) canvas.fillRoundedRect(row, 0, UIColor::white(1));
    if (selected_ && selectionStyle_ != SelectionStyle::none && !selectedBackgroundView_) {
        canvas.fillRoundedRect(row, 0, selectionStyle_ == SelectionStyle::blue ? kBlueSelection : kGraySelection);
    }
    if (!accessoryView_ && !editing_ && !showingDeleteConfirmation()) {
        // Without an accessory view the room is kAccessoryWidth, so in a plain cell of 320 the
        // mark fills 290 to 320.
        drawAccessoryMark(canvas, accessoryType_, {{contentRight(), cell.minY()}, {kAccessoryWidth, cell.size.height}});
    }
    const auto table = table_.lock();
    // Painted last so that the white row and the selection's colour do not cover it. A cell
    // without a table has no separator.
    if (table && table->separatorStyle() != UITableView::SeparatorStyle::none) {
        canvas.fillRoundedRect({{row.minX(), row.maxY() - kSeparatorHeight}, {row.size.width, kSeparatorHeight}}, 0,
                               table->separatorColor.value_or(kSeparatorColour));
    }
}

void UITableViewCell::layoutContentParts() {
    const Size content = contentView_->bounds().size;
    double textLeft = kMargin;
    if (const auto& image = imageView_->image()) {
        const Size size = image->size();
        // Only the height is limited to the content; the width stays the image's own. An image 40
        // wide moves the text to 10 + 40 + 10 = 60.
        const double height = std::min(size.height, content.height);
        imageView_->setFrame(makeRect(kMargin, (content.height - height) / 2, size.width, height));
        textLeft = kMargin + size.width + kMargin;
    } else {
        imageView_->setFrame({});
    }
    const double textWidth = std::max(0.0, content.width - textLeft - kMargin);
    switch (style_) {
        case Style::defaultStyle:
            textLabel_->setFrame(makeRect(textLeft, 0, textWidth, content.height));
            break;
        case Style::subtitle:
            // The title takes the upper 55 percent and the detail the rest: 24.2 and 19.8 points
            // of a height of 44.
            textLabel_->setFrame(makeRect(textLeft, 0, textWidth, content.height * 0.55));
            detailTextLabel_->setFrame(makeRect(textLeft, content.height * 0.55, textWidth, content.height * 0.45));
            break;
        case Style::value1: {
            // The labels share the width, but a side without text gives its room to the other.
            const bool title = !textLabel_->text().empty(), detail = !detailTextLabel_->text().empty();
            // Equal flags mean both labels have text or neither has, and each gets half. With a
            // textWidth of 300 that is 150 each; a title alone gets 300, a detail alone leaves it
            // 0.
            const double titleWidth = title == detail ? textWidth / 2 : title ? textWidth : 0;
            textLabel_->setFrame(makeRect(textLeft, 0, titleWidth, content.height));
            detailTextLabel_->setFrame(makeRect(textLeft + titleWidth, 0, textWidth - titleWidth, content.height));
            break;
        }
        case Style::value2: {
            // Without an image the title runs from 10 for 83 - 10 - 5 = 68 points. An image 63 or
            // more wide pushes textLeft to 83 or beyond, so the detail starts there and the
            // title's width becomes 0.
            const double detailLeft = std::max(textLeft, kDetailLeftInValue2);
            textLabel_->setFrame(makeRect(textLeft, 0, std::max(0.0, detailLeft - textLeft - 5), content.height));
            detailTextLabel_->setFrame(
                makeRect(detailLeft, 0, std::max(0.0, content.width - detailLeft - kMargin), content.height));
            break;
        }
    }
}

void UITableViewCell::touchesEnded(const UITouch& touch) {
    // The point is given in the table's coordinates, not the cell's.
    if (auto table = table_.lock()) table->userTappedCell(*this, touch.locationInView(table.get()));
}

void UITableViewCell::showDeleteConfirmation(const std::string& title, UIControl::Action confirm) {
    // Removes a button left from an earlier call, so at most one is in the cell.
    hideDeleteConfirmation();
    deleteButton_ = std::make_shared<UIButton>();
    deleteButton_->setTitle(title, UIControl::normal);
    deleteButton_->setTitleColor(UIColor::white(1), UIControl::normal);
    deleteButton_->setBackgroundColor(kDeleteColour);
    deleteButton_->addTarget(this, std::move(confirm), UIControl::touchUpInside);
    addSubview(deleteButton_);
    // Comes after deleteButton_ is set, so this layout places the button and shortens the content.
    setEditing(true, true);
}

void UITableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    // Must be cleared before setEditing, whose layout would otherwise still keep room for the
    // button.
    deleteButton_.reset();
    const auto table = table_.lock();
    // Returns to the table's own editing state, so a row in an editing table gets its delete
    // control back, while a swiped one goes back to normal.
    setEditing(table && table->isEditing(), true);
}

}  // namespace quenta
