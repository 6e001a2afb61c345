/*
 * Shows one survey question as an editable row: a header with its number and text, and below it a
 * nested table of options. setActivtiy picks a choice or an essay table for the question and must
 * run before the other calls that use that table. The nested table holds the option texts, while
 * optTextViewList_ holds one editor per option at the same index, so adding and deleting must
 * change both. Typed text flows from an editor into the nested table; height changes flow through
 * refreshTableView to the delegate, which is held weakly. focusTextViewIndex_ remembers which
 * editor had the keyboard, with -1 for the question's own text.
 */
#include "iPhone/UI/Activity/HVUIStartSurveyTableViewCell.h"

#include <algorithm>

#include "Core/Model/HVModelActivity.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"
#include "iPhone/UI/Activity/HVUIActivityChoiceTableView.h"
#include "iPhone/UI/Activity/HVUIActivityEssayTableView.h"
#include "iPhone/UI/Activity/HVUIActivityTableViewCell.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"

namespace quenta {

// Setup is a second step after construction because setActivtiy calls self(), and shared_from_this
// works only once a shared pointer owns the cell.
std::shared_ptr<HVUIStartSurveyTableViewCell> HVUIStartSurveyTableViewCell::initWithActivtiy(
    std::shared_ptr<HVModelActivity> question, std::weak_ptr<surveyTableViewRefreshMethods> delegate, double height) {
    auto cell = std::make_shared<HVUIStartSurveyTableViewCell>();
    cell->setActivtiy(std::move(question), std::move(delegate), height);
    return cell;
}

// Every option is a section of its own with a single row, so the section index is the option index
// and the 5-point section footer becomes the gap between options. The section count comes from the
// editor list, not from the question, so the list has to be up to date before a reload.
HVUIStartSurveyTableViewCell::HVUIStartSurveyTableViewCell()
    : UITableViewCell(Style::defaultStyle, "Cell"),
      dataSource_(std::make_shared<UITableViewDataSource>()),
      tableDelegate_(std::make_shared<UITableViewDelegate>()) {
    setSelectionStyle(SelectionStyle::none);
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(optTextViewList_.size()); };
    dataSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return optionCell(path.section); };
    // The first options, up to the table's minimum, cannot be deleted: with a minimum of 2, rows 0
    // and 1 stay and row 2 onwards can go.
    dataSource_->canEditRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return path.section >= subTableView_->minNumOfOptions();
    };
    dataSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath path) {
        if (style == UITableViewCell::EditingStyle::remove) deleteOption(path.section);
    };
    tableDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        // The row is as tall as its editor, so an editor that has grown makes its row grow at the
        // next reload. An index outside the list gets the default height.
        const auto row = static_cast<size_t>(path.section);
        return row < optTextViewList_.size() ? optTextViewList_[row]->frame().size.height : kOptionHeight;
    };
    tableDelegate_->heightForHeaderInSection = [](UITableView&, int) { return 0.0; };
    tableDelegate_->heightForFooterInSection = [](UITableView&, int) { return 5.0; };
}

std::shared_ptr<HVUIStartSurveyTableViewCell> HVUIStartSurveyTableViewCell::self() {
    return std::static_pointer_cast<HVUIStartSurveyTableViewCell>(shared_from_this());
}

// May be called again for another question: the old nested table is taken out and a new one built,
// while the header views are kept and refilled. The nested table must be in place before the
// option editors are made, because they take their width and text from it.
void HVUIStartSurveyTableViewCell::setActivtiy(std::shared_ptr<HVModelActivity> question,
                                               std::weak_ptr<surveyTableViewRefreshMethods> delegate, double height) {
    setBackgroundColor(UIColor::white(0, 0));
    delegate_ = std::move(delegate);
    question_ = std::move(question);
    if (subTableView_) subTableView_->removeFromSuperview();

    // The row's delete control in the composer's editing table takes the left of the row.
    const double width = (bounds().size.width > 0 ? bounds().size.width : 320) - UITableViewCell::kEditingIndent;
    const Rect frame{0, 0, width, height};
    if (question_->category.value_or(0) == HVModelActivity::kVote) {
        auto choice = std::make_shared<HVUIActivityChoiceTableView>(frame, question_);
        // The cell owns the table and the table keeps this action, so a strong capture would be a
        // cycle and neither would be freed.
        std::weak_ptr<HVUIStartSurveyTableViewCell> weak = self();
        choice->setAddOptionsAction([weak] {
            if (const auto cell = weak.lock()) cell->addOptions();
        });
        subTableView_ = choice;
    } else {
        subTableView_ = std::make_shared<HVUIActivityEssayTableView>(frame, question_);
    }
    subTableView_->setDataSource(dataSource_);
    subTableView_->setTableDelegate(tableDelegate_);
    subTableView_->setBackgroundColor(ActivityViews::surveyBackground());
    // The row is made as tall as the nested table's whole content, so scrolling is left to the
    // table around it.
    subTableView_->setScrollEnabled(false);
    subTableView_->allowsSelection = false;
    subTableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    subTableView_->setSectionHeaderHeight(0);
    subTableView_->setSectionFooterHeight(5);
    // Editing mode is what makes the delete controls appear on the rows that canEditRowAtIndexPath
    // allows.
    subTableView_->setEditing(true, false);
    subTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    contentView()->addSubview(subTableView_);

    if (!headerView_) {
        makeHeader(width);
    } else {
        // The header is reused at the height its editor has now, plus 5 points above and below: an
        // editor 45 high gives 55.
        headerView_->setFrame({0, 0, width, activityEditText_->frame().size.height + 10});
    }
    activityEditText_->setMsgText(question_->content.value_or(""));
    activityEditText_->setPlaceholder(subTableView_->editTextPlaceholder().value_or(""));
    subTableView_->setTableHeaderView(headerView_);
    subTableView_->setTableFooterView(subTableView_->editFooterOfTableView());

    // Old editors belong to the previous question. The list is refilled before the reload, which
    // counts its sections from it, and focus returns to the question text.
    optTextViewList_.clear();
    for (int row = 0; row < subTableView_->numberOfOptions(); ++row) optTextViewList_.push_back(makeOptionEditor(row));
    focusTextViewIndex_ = -1;
    subTableView_->reloadData();
}

// Runs once per cell, the first time a question is set. The number label, the background and the
// text editor overlap in one strip, with the editor added last and so on top.
void HVUIStartSurveyTableViewCell::makeHeader(double width) {
    headerView_ = std::make_shared<UIView>(Rect{0, 0, width, kHeaderHeight});
    bgView_ = std::make_shared<UIImageView>(Rect{10, 5, width - 20, 45});
    if (const auto background = UIImage::imageNamed("activity_input_bg.png")) {
        // The caps keep the corners of the picture unstretched when the background grows with the
        // text.
        bgView_->setImage(background->stretchableImageWithLeftCapWidth(30, 30));
    }
    headerView_->addSubview(bgView_);
    quesitonLabel_ = ActivityViews::label({10, 5, 40, 45}, "", UIFont::systemFontOfSize(14), UIColor::white(0.7));
    quesitonLabel_->setTextAlignment(UITextAlignment::right);
    headerView_->addSubview(quesitonLabel_);
    activityEditText_ = HVUIActivityRichTextView::initWithFrame({35, 5, width - 45, 45});
    activityEditText_->setDelegate(std::static_pointer_cast<HVRichTextEditDelegate>(self()));
    headerView_->addSubview(activityEditText_);
    // The index may have been set before the label existed; setting it again writes it into the
    // new label.
    setQuestionIndex(questionIndex_);
}

// The index counts from 0 and the label from 1, so index 0 shows "1、". Without a header yet, the
// number is only remembered.
void HVUIStartSurveyTableViewCell::setQuestionIndex(int index) {
    questionIndex_ = index;
    if (quesitonLabel_) quesitonLabel_->setText(std::to_string(index + 1) + "、");
}

// Reads the text from the nested table, so the option must already exist there at this row; an
// option without text starts empty. The width leaves 50 points on the left for the option's title
// and 20 on the right.
std::shared_ptr<HVUIActivityRichTextView> HVUIStartSurveyTableViewCell::makeOptionEditor(int row) {
    auto editor = HVUIActivityRichTextView::initWithFrame({50, 0, subTableView_->bounds().size.width - 70, kOptionHeight});
    editor->setDelegate(std::static_pointer_cast<HVRichTextEditDelegate>(self()));
    editor->setMsgText(subTableView_->textForOptionsAtRow(row).value_or(""));
    return editor;
}

// Builds a new cell around the existing editor, so the text being typed survives a reload. A row
// outside the list gets an empty cell.
std::shared_ptr<UITableViewCell> HVUIStartSurveyTableViewCell::optionCell(int row) {
    auto cell = std::make_shared<HVUIActivityTableViewCell>();
    if (row < 0 || row >= static_cast<int>(optTextViewList_.size())) return cell;
    const auto& editor = optTextViewList_[static_cast<size_t>(row)];
    const double height = editor->frame().size.height;
    const bool deletable = row >= subTableView_->minNumOfOptions();
    cell->setInputText(editor);
    editor->setEditable(true);
    editor->setTextColor(UIColor::rgba(49 / 255.0, 49 / 255.0, 102 / 255.0));
    // A deletable row gives up another 32 points for its delete control: in a table 288 wide the
    // editor is 186 instead of 218.
    editor->setFrame({50, 0, subTableView_->bounds().size.width - 70 - (deletable ? 32 : 0), height});
    cell->optTittle()->setText("选项" + std::to_string(row + 1));
    cell->optTittle()->setFrame({10, 0, 50, height});
    return cell;
}

// Editors are matched by identity, not by text, so two options with the same words are still told
// apart; -1 means it is not an option's editor.
int HVUIStartSurveyTableViewCell::indexOfEditor(const HVRichTextEditView& editor) const {
    for (size_t row = 0; row < optTextViewList_.size(); ++row) {
        if (optTextViewList_[row].get() == &editor) return static_cast<int>(row);
    }
    return -1;
}

void HVUIStartSurveyTableViewCell::closeKeyboard() {
    if (const auto delegate = delegate_.lock()) delegate->adjuctToViewModeWithDuration(HVUIEditingScreen::kLeaveDuration);
}

// Adds what the nested table allows and gives every new option an editor. With three editors and
// one option added, `first` is 3, an editor is made for row 3 and the focus is set to it.
void HVUIStartSurveyTableViewCell::addOptions() {
    closeKeyboard();
    // Options beyond the last editor are dropped from the end first, so that the new rows start
    // right after the existing editors and the indexes agree.
    while (subTableView_->numberOfOptions() > static_cast<int>(optTextViewList_.size())) {
        subTableView_->removeOptionAtRow(subTableView_->numberOfOptions() - 1);
    }
    const int first = static_cast<int>(optTextViewList_.size());
    if (subTableView_->addOptions() <= 0) return;
    for (int row = first; row < subTableView_->numberOfOptions(); ++row) optTextViewList_.push_back(makeOptionEditor(row));
    subTableView_->reloadData();
    focusTextViewIndex_ = first;
    refreshTableView();
}

// Removes the option from the nested table and its editor from the list at the same index, before
// the reload reads them again. Later options move up by one, and their titles are renumbered by
// the reload.
void HVUIStartSurveyTableViewCell::deleteOption(int row) {
    if (row < 0 || row >= static_cast<int>(optTextViewList_.size())) return;
    if (const auto delegate = delegate_.lock()) delegate->setInputMode(true);
    subTableView_->removeOptionAtRow(row);
    optTextViewList_.erase(optTextViewList_.begin() + row);
    subTableView_->reloadData();
    // Focus goes to the option that moved into the gap, or to the new last one: deleting row 3 of
    // four gives 2, deleting row 1 gives 1. With no options left it becomes -1, the question text.
    focusTextViewIndex_ = std::min(row, static_cast<int>(optTextViewList_.size()) - 1);
    closeKeyboard();
    refreshTableView();
}

// Fits the nested table to its content, then reports to the delegate. The new height is handed
// over before the refresh is asked for, so the outer table does not lay the row out at the old
// one. Without a delegate only the nested table changes.
void HVUIStartSurveyTableViewCell::refreshTableView() {
    Rect frame = subTableView_->frame();
    frame.size.height = subTableView_->heightOfTableView();
    subTableView_->setFrame(frame);
    const auto delegate = delegate_.lock();
    if (!delegate) return;
    delegate->changeCellHeight(frame.size.height, *this);
    delegate->refreshSurveyTableView(*this);
}

void HVUIStartSurveyTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    // Its frame was set before the row gave the cell its size; growing with the content view from
    // there made it taller than the row, over the rows and the tip below.
    if (subTableView_) subTableView_->setFrame(contentView()->bounds());
}

// Gives the keyboard back to the remembered option if there are options and the nested table lets
// it be edited; otherwise the question text takes both keyboard and focus.
void HVUIStartSurveyTableViewCell::refocusTextView() {
    const int rows = static_cast<int>(optTextViewList_.size());
    if (rows > 0 && focusTextViewIndex_ != -1 && subTableView_->optionEditable(focusTextViewIndex_)) {
        focusTextViewIndex_ = std::min(focusTextViewIndex_, rows - 1);
        optTextViewList_[static_cast<size_t>(focusTextViewIndex_)]->becomeResponder();
        return;
    }
    focusTextViewIndex_ = -1;
    activityEditText_->becomeResponder();
}

// An index outside the list counts as not focused, and resignResponder relies on this check before
// it indexes the list.
bool HVUIStartSurveyTableViewCell::isFocused() const {
    if (focusTextViewIndex_ == -1) return activityEditText_->isResponder();
    if (focusTextViewIndex_ < 0 || focusTextViewIndex_ >= static_cast<int>(optTextViewList_.size())) return false;
    return optTextViewList_[static_cast<size_t>(focusTextViewIndex_)]->isResponder();
}

void HVUIStartSurveyTableViewCell::resignResponder() {
    if (isFocused()) (focusTextViewIndex_ == -1 ? activityEditText_ : optTextViewList_[static_cast<size_t>(focusTextViewIndex_)])->resignResponder();
}

// A question editor that grows takes its header and background with it; an option editor has its
// row reloaded. Both paths end in refreshTableView, so the outer row follows the new total height.
void HVUIStartSurveyTableViewCell::richTextViewHeightChanged(HVRichTextEditView& bar, double) {
    if (&bar == activityEditText_.get()) {
        const double height = activityEditText_->frame().size.height;
        UIView::animateWithDuration(0.25, 0, UIView::animationNone, [this, height] {
            headerView_->setFrame({0, 0, headerView_->frame().size.width, height + 10});
            bgView_->setFrame({10, 5, bgView_->frame().size.width, height});
            // Assigned again although it is the same view, because a table takes up a header's
            // changed height when the header is set.
            subTableView_->setTableHeaderView(headerView_);
        });
    } else if (const int row = indexOfEditor(bar); row >= 0) {
        // The reload moves the editor into a new cell, which can cost it the keyboard; its state
        // is noted beforehand and restored afterwards so that typing goes on.
        const bool editing = bar.isResponder();
        subTableView_->reloadRowsAtIndexPaths({{row, 0}}, UITableView::RowAnimation::none);
        if (editing) bar.becomeResponder();
    }
    refreshTableView();
}

void HVUIStartSurveyTableViewCell::richTextViewTextViewDidBeginEditing(HVRichTextEditView& bar, UITextView&) {
    // Recorded before the delegate is told, so that a call back into this cell already finds the
    // right editor.
    focusTextViewIndex_ = &bar == activityEditText_.get() ? -1 : indexOfEditor(bar);
    if (const auto delegate = delegate_.lock()) delegate->questionBeginEdit(*this);
}

// Each change is passed on as it is typed, so the nested table's text does not wait for editing to
// end. The row is looked up anew every time, which keeps it right after deletions have shifted the
// options.
void HVUIStartSurveyTableViewCell::richTextViewTextViewDidChange(HVRichTextEditView& bar, UITextView& textView) {
    if (&bar == activityEditText_.get()) {
        subTableView_->activityContentChange(textView.text());
    } else if (const int row = indexOfEditor(bar); row >= 0) {
        subTableView_->optionChange(textView.text(), row);
    }
}

}  // namespace quenta
