/*
 * Builds one row of the organisation tree and places its parts by hand. The constructor picks a
 * branch or a member layout from the reuse identifier, and this choice decides which labels exist
 * for the cell's life. Level, select mode and edit mode all feed layoutRow, which sizes the
 * indented container and then runs the stored text through setName or setContacterTitle again,
 * because label frames depend on the container's width. Button taps only go out to the delegate;
 * the tick and the fold arrow change when the matching setter is called.
 */
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableViewCell.h"

#include <algorithm>
#include <numbers>

#include "Platform/UIKit/AffineTransform.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

namespace {

constexpr UIColor kMemberGrey = Palette::rgb(128, 128, 128);
constexpr double kTitleFontSize = 12;
// Clears the fold arrow, which ends at 5 + 13 = 18.
constexpr double kBranchNameX = 20;
constexpr double kCountGap = 2;
constexpr double kCountEndRoom = 5;
// Kept on both sides of the title: after the name and before the row's end.
constexpr double kTitleMargin = 10;

std::shared_ptr<UILabel> memberCellLabel(Rect frame, const UIFont& font, UIColor colour) {
    auto made = std::make_shared<UILabel>(frame);
    made->setFont(font);
    made->setTextColor(colour);
    made->setBackgroundColor(OrgScreenParts::kClear);
    return made;
}

}  // namespace

std::shared_ptr<HVUIOrganizationContacterTableViewCell> HVUIOrganizationContacterTableViewCell::create(
    unsigned level, int modeFlag, const std::string& reuseIdentifier) {
    return std::make_shared<HVUIOrganizationContacterTableViewCell>(level, modeFlag, reuseIdentifier);
}

HVUIOrganizationContacterTableViewCell::HVUIOrganizationContacterTableViewCell(unsigned level, int modeFlag,
                                                                               const std::string& reuseIdentifier)
    : UITableViewCell(Style::defaultStyle, reuseIdentifier),
      branchRow_(reuseIdentifier == kBranchIdentifier),
      selectMode_((modeFlag & 1) != 0),
      editMode_((modeFlag & 2) != 0),
      organizationLevel_(level) {
    selectBtn_ = std::make_shared<UIButton>(Rect{5, 10, 36, 36});
    selectBtn_->setImage(UIImage::imageNamed("multi_selected_default.png"), UIControl::normal);
    // The handler holds a plain pointer: no shared pointer to the cell can be had inside its
    // constructor, and a stored one would make cell and button keep each other alive.
    selectBtn_->addTarget(this, [this](UIControl&) { selectNode(); }, UIControl::touchUpInside);
    selectBtn_->setHidden(!selectMode_);
    contentView()->addSubview(selectBtn_);

    // Ends at 284 + 36 = 320, the row width; kEditModeRoom stops the indented content at 279, 5
    // before the button.
    editBtn_ = std::make_shared<UIButton>(Rect{284, 0, 36, kRowHeight});
    editBtn_->setBackgroundColor(OrgScreenParts::kClear);
    auto editArrow = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_in.png"));
    editArrow->setFrame({5, 23, 10, 14});
    editBtn_->addSubview(editArrow);
    editBtn_->addTarget(this, [this](UIControl&) { editStruct(); }, UIControl::touchUpInside);
    editBtn_->setHidden(!editMode_);
    contentView()->addSubview(editBtn_);

    indentationView_->setBackgroundColor(OrgScreenParts::kClear);
    contentView()->addSubview(indentationView_);
    if (branchRow_) {
        buildBranchLayout();
    } else {
        buildMemberLayout();
    }
    // Must follow the layout builders, since it writes to nameLabel_ without a null check.
    layoutRow();
}

void HVUIOrganizationContacterTableViewCell::buildBranchLayout() {
    arrow_ = std::make_shared<UIImageView>(UIImage::imageNamed("group_wrap.png"));
    arrow_->setFrame({5, 21.5, 13, 13});
    indentationView_->addSubview(arrow_);
    nameLabel_ = memberCellLabel({kBranchNameX, 0, 0, kRowHeight}, UIFont::boldSystemFontOfSize(20), Palette::kText);
    indentationView_->addSubview(nameLabel_);
    memberCount_ = memberCellLabel({kBranchNameX, 0, 0, kRowHeight}, UIFont::systemFontOfSize(16), Palette::kText);
    indentationView_->addSubview(memberCount_);
}

void HVUIOrganizationContacterTableViewCell::buildMemberLayout() {
    header_ = HVUIImageControl::initWithFrameAndImageType({9, 10, 36, 36}, 3);
    indentationView_->addSubview(header_);
    nameLabel_ = memberCellLabel({55, 10, 120, 18}, UIFont::systemFontOfSize(16), Palette::kText);
    indentationView_->addSubview(nameLabel_);
    detailLabel_ = memberCellLabel({55, 31, 120, 15}, UIFont::systemFontOfSize(13), kMemberGrey);
    indentationView_->addSubview(detailLabel_);
    // Starts with an empty frame; setContacterTitle computes the real one.
    titleLabel_ = memberCellLabel({}, UIFont::systemFontOfSize(kTitleFontSize), kMemberGrey);
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextAlignment(UITextAlignment::right);
    indentationView_->addSubview(titleLabel_);
}

void HVUIOrganizationContacterTableViewCell::setSelectMode(bool selectMode) {
    if (selectMode == selectMode_) return;
    selectMode_ = selectMode;
    selectBtn_->setHidden(!selectMode_);
    layoutRow();
}

void HVUIOrganizationContacterTableViewCell::setEditMode(bool editMode) {
    if (editMode == editMode_) return;
    editMode_ = editMode;
    editBtn_->setHidden(!editMode_);
    layoutRow();
}

void HVUIOrganizationContacterTableViewCell::setOrganizationLevel(unsigned level) {
    organizationLevel_ = level;
    layoutRow();
}

// In select mode at level 2, x is 20 + 39 = 59 and the width 320 - 59 = 261, or 220 with edit mode
// as well. Deep levels could push the width below zero, so it stops at 0.
void HVUIOrganizationContacterTableViewCell::layoutRow() {
    const double x = levelWidth(organizationLevel_) + (selectMode_ ? kSelectModeIndent : 0);
    const double width = kRowWidth - x - (editMode_ ? kEditModeRoom : 0);
    indentationView_->setFrame({x, 0, std::max(0.0, width), kRowHeight});
    if (branchRow_) {
        setName(name_, count_);
    } else {
        setContacterTitle(title_);
    }
}

void HVUIOrganizationContacterTableViewCell::setName(const std::string& name, int64_t memberCount) {
    name_ = name;
    count_ = memberCount;
    nameLabel_->setText(name);
    // A member row has no count label: its name keeps the fixed frame, and the count is stored but
    // not shown.
    if (!memberCount_) return;
    const std::string countText = "(" + std::to_string(memberCount) + ")";
    memberCount_->setText(countText);
    const Size unbounded{1e6, kRowHeight};
    const double countWidth = sizeWithFont(countText, memberCount_->font(), unbounded, UILineBreakMode::clip).width;
    // The count is measured first and keeps its full width; the name gets the rest. With a
    // container of 320 and a count 30 wide, the name may take 320 - 30 - 2 - 5 - 20 = 263.
    const double nameRoom = indentationView_->bounds().size.width - countWidth - kCountGap - kCountEndRoom - kBranchNameX;
    // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined when
    // its bounds are reversed.
    const double nameWidth =
        std::clamp(sizeWithFont(name, nameLabel_->font(), unbounded, UILineBreakMode::clip).width, 0.0, std::max(0.0, nameRoom));
    nameLabel_->setFrame({kBranchNameX, 0, nameWidth, kRowHeight});
    memberCount_->setFrame({kBranchNameX + nameWidth + kCountGap, 0, countWidth, kRowHeight});
}

void HVUIOrganizationContacterTableViewCell::setContacterTitle(const std::string& title) {
    title_ = title;
    // A branch row has no title label, so the text is only stored.
    if (!titleLabel_) return;
    titleLabel_->setText(title);
    const UIFont font = titleLabel_->font();
    const double rowEnd = indentationView_->bounds().size.width;
    const double nameRight = nameLabel_->frame().origin.x + nameLabel_->frame().size.width;
    // At level 0 with no modes the name ends at 55 + 120 = 175, which leaves 320 - 185 - 10 = 125.
    // Deep levels can make this negative.
    const double room = rowEnd - (nameRight + kTitleMargin) - kTitleMargin;
    const double oneLine = sizeWithFont(title, font, {1e6, 1e6}, UILineBreakMode::clip).width;
    double x = 0;
    double width = 0;
    double height = 0;
    if (oneLine <= room) {
        width = oneLine;
        x = rowEnd - kTitleMargin - width;
        height = TextMeasurer::current().lineHeight(font);
    } else {
        // Too long for one line, the title gets half its length plus 6 and wraps. With room 125, a
        // length of 200 gives width 106 at x 204; a length of 300 would need 156, so it takes all
        // 125 and starts at 185, right after the name's margin.
        const bool narrow = room < oneLine / 2 + 6;
        width = narrow ? std::max(0.0, room) : oneLine / 2 + 6;
        x = narrow ? nameRight + kTitleMargin : rowEnd - kTitleMargin - width;
        height = sizeWithFont(title, font, {width, kTitleMaxHeight}, UILineBreakMode::wordWrap).height;
    }
    // Without this an empty title that fits would still get a full line's height.
    if (title.empty()) height = 0;
    titleLabel_->setFrame({x, (kRowHeight - height) / 2, width, height});
}

void HVUIOrganizationContacterTableViewCell::setUnfold(bool unfold) {
    unfold_ = unfold;
    // Unfolded turns the arrow a quarter circle; member rows have no arrow and only record the
    // state.
    if (arrow_) arrow_->setTransform(unfold ? AffineTransform::rotation(std::numbers::pi / 2) : AffineTransform::identity());
}

void HVUIOrganizationContacterTableViewCell::setUnfold(bool unfold, bool animated) {
    if (!animated) {
        setUnfold(unfold);
        return;
    }
    // The transform must be set between begin and commit for UIKit to animate it.
    UIView::beginAnimations("fold");
    UIView::setAnimationDuration(0.25);
    setUnfold(unfold);
    UIView::commitAnimations();
}

// Changes only the flag and the picture and does not call the delegate, so a table can set it
// while filling rows without causing a selection.
void HVUIOrganizationContacterTableViewCell::setSelectState(bool ticked) {
    selected_ = ticked;
    selectBtn_->setImage(UIImage::imageNamed(ticked ? "multi_selected_total.png" : "multi_selected_default.png"),
                         UIControl::normal);
}

// Leaves selected_ as it is; the delegate decides the new state. Once the delegate is gone, the
// tap does nothing.
void HVUIOrganizationContacterTableViewCell::selectNode() {
    if (auto delegate = delegate_.lock()) delegate->selectNode(*this);
}

void HVUIOrganizationContacterTableViewCell::editStruct() {
    if (auto delegate = delegate_.lock()) delegate->editStruct(*this);
}

}  // namespace quenta
