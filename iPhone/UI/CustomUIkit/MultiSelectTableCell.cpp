/*
 * Adds a sliding check mark and a time line to a table cell. setEditing() creates the mark on
 * first use and moves it between a transparent place just off the left edge and its visible
 * centre. setChecked() keeps the flag, the mark's image and the background colour in step.
 * layoutSubviews() chooses between two layouts by whether the time label has text.
 */
#include "iPhone/UI/CustomUIkit/MultiSelectTableCell.h"

namespace quenta {
namespace {

const UIColor kCheckedBackground = UIColor::rgba(223 / 255.0, 230 / 255.0, 250 / 255.0);

}  // namespace

std::shared_ptr<MultiSelectTableCell> MultiSelectTableCell::create(Style style, std::string reuseIdentifier) {
    auto cell = std::make_shared<MultiSelectTableCell>(style, std::move(reuseIdentifier));
    cell->m_updateTimeLabel_->setBackgroundColor(std::nullopt);
    cell->addSubview(cell->m_updateTimeLabel_);
    cell->m_updateTimeLabel_->setText("");
    return cell;
}

void MultiSelectTableCell::setEditing(bool editing, bool animated) {
    UITableViewCell::setEditing(editing, animated);
    const double middle = bounds().size.height / 2;
    if (editing) {
        setSelectionStyle(SelectionStyle::none);
        // This is the view setChecked() tints; leaving edit mode takes it away again.
        auto background = std::make_shared<UIView>();
        background->setBackgroundColor(UIColor::white(1));
        setBackgroundView(background);
        textLabel()->setBackgroundColor(std::nullopt);
        if (const auto& detail = detailTextLabel()) detail->setBackgroundColor(std::nullopt);
        if (!m_checkImageView_) {
            m_checkImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icon_unchecked.png"));
            addSubview(m_checkImageView_);
        }
        // Applies a check set before editing began to the new background and the mark.
        setChecked(m_checked_);
        const double width = m_checkImageView_->frame().size.width;
        // Jumps to the hidden start first, so that the slide begins off the left edge: a mark 30
        // points wide goes to x -15, then moves to 20.5.
        setCheckImageViewCenter(Point{-width / 2, middle}, 0, false);
        setCheckImageViewCenter(Point{kCheckCentreX, middle}, 1, animated);
        return;
    }
    // The check does not outlast editing: the next edit starts unchecked unless setChecked() is
    // called in between.
    m_checked_ = false;
    setSelectionStyle(SelectionStyle::blue);
    setBackgroundView(nullptr);
    if (m_checkImageView_) {
        // The mark stays a subview, faded out, and the next edit reuses it.
        setCheckImageViewCenter(Point{-m_checkImageView_->frame().size.width / 2, middle}, 0, animated);
    }
}

void MultiSelectTableCell::setChecked(bool checked) {
    m_checked_ = checked;
    if (m_checkImageView_) {
        m_checkImageView_->setImage(UIImage::imageNamed(checked ? "icon_checked.png" : "icon_unchecked.png"));
    }
    if (const auto& background = backgroundView()) background->setBackgroundColor(checked ? kCheckedBackground : UIColor::white(1));
}

void MultiSelectTableCell::setCheckImageViewCenter(Point center, double alpha, bool animated) {
    const auto check = m_checkImageView_;
    if (!check) return;
    const auto move = [check, center, alpha] {
        check->setCenter(center);
        check->setAlpha(alpha);
    };
    if (!animated) {
        move();
        return;
    }
    // Beginning from the current state lets a slide that is reversed midway go on from where the
    // mark is seen, without a jump.
    animateWithDuration(kMoveDuration, 0, beginFromCurrentState | curveEaseInOut, move);
}

void MultiSelectTableCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    // Without a time text the base class's frames for the other labels stand.
    if (m_updateTimeLabel_->text().empty()) {
        m_updateTimeLabel_->setFrame(Rect{12, 40, 200, 16});
        m_updateTimeLabel_->setHidden(true);
        return;
    }
    textLabel()->setFrame(Rect{12, 3, 200, 20});
    if (const auto& detail = detailTextLabel()) detail->setFrame(Rect{12, 18, 280, 25});
    // The line starts 32 points further right while editing, to make room for the check mark.
    m_updateTimeLabel_->setFrame(Rect{isEditing() ? 44.0 : 12.0, 42, 200, 16});
    m_updateTimeLabel_->setHidden(false);
}

void MultiSelectTableCell::setUpdateTimeLabelText(const std::string& text) {
    layoutSubviews();
    m_updateTimeLabel_->setText(text);
}

}  // namespace quenta
