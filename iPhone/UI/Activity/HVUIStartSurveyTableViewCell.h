#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UITableViewCell.h"
#include "iPhone/UI/Activity/HVUIEditingScreen.h"
#include "iPhone/UI/Shared/HVRichTextEditDelegate.h"

namespace quenta {

class HVUIActivityRichTextView;
class HVUIActivityTableView;
class HVUIStartSurveyTableViewCell;
class UIImageView;
class UILabel;
struct HVModelActivity;
struct UITableViewDataSource;
struct UITableViewDelegate;

// What a question cell asks of the survey composer holding it.
class surveyTableViewRefreshMethods : public HVUIEditingScreen {
public:
    // The cell's question in the table; none (the largest integer) when the table does not hold it.
    virtual int indexOfQuestion(const HVUIStartSurveyTableViewCell& cell) const = 0;
    virtual void changeCellHeight(double height, const HVUIStartSurveyTableViewCell& cell) = 0;
    virtual void refreshSurveyTableView(const HVUIStartSurveyTableViewCell& cell) = 0;
    virtual void questionBeginEdit(HVUIStartSurveyTableViewCell& cell) = 0;
    // Set just before a deletion: the keyboard's hiding that follows leaves the layout alone.
    virtual void setInputMode(bool on) = 0;
};

// One question of a survey: its number, its text and, for a choice question, its options with an
// editor each, the add control and the most-choices control. The question's option table owns the
// options, so every edit here is an edit of the question. Main thread only.
class HVUIStartSurveyTableViewCell : public UITableViewCell, public HVRichTextEditDelegate {
public:
    static constexpr double kHeaderHeight = 55;
    static constexpr double kOptionHeight = 45;

    static std::shared_ptr<HVUIStartSurveyTableViewCell> initWithActivtiy(std::shared_ptr<HVModelActivity> question,
                                                                          std::weak_ptr<surveyTableViewRefreshMethods> delegate,
                                                                          double height);
    HVUIStartSurveyTableViewCell();

    // Shows another question (or the same again), with a new option table.
    void setActivtiy(std::shared_ptr<HVModelActivity> question, std::weak_ptr<surveyTableViewRefreshMethods> delegate,
                     double height);
    int questionIndex() const { return questionIndex_; }
    // The number label shows "%d、" with index + 1.
    void setQuestionIndex(int index);

    // Parts.
    const std::shared_ptr<HVUIActivityTableView>& subTableView() const { return subTableView_; }
    const std::shared_ptr<HVUIActivityRichTextView>& activityEditText() const { return activityEditText_; }
    const std::vector<std::shared_ptr<HVUIActivityRichTextView>>& optTextViewList() const { return optTextViewList_; }
    const std::shared_ptr<UILabel>& quesitonLabel() const { return quesitonLabel_; }
    // -1 the question's editor, 0 and up an option's.
    int focusTextViewIndex() const { return focusTextViewIndex_; }

    // The option table's add controls: rows for the options it adds.
    void addOptions();
    // An option row's delete control.
    void deleteOption(int row);
    // The option table takes its full height, and the composer follows.
    void refreshTableView();
    // Gives the keyboard back to the focused editor (the question's when the option cannot take it).
    void refocusTextView();
    bool isFocused() const;

    void richTextViewHeightChanged(HVRichTextEditView& bar, double height) override;
    void richTextViewTextViewDidBeginEditing(HVRichTextEditView& bar, UITextView& textView) override;
    void richTextViewTextViewDidChange(HVRichTextEditView& bar, UITextView& textView) override;
    void resignResponder() override;
    // The question's table fills the content view as the row lays it out.
    void layoutSubviews() override;

private:
    std::shared_ptr<HVUIStartSurveyTableViewCell> self();
    void makeHeader(double width);
    std::shared_ptr<HVUIActivityRichTextView> makeOptionEditor(int row);
    std::shared_ptr<UITableViewCell> optionCell(int row);
    int indexOfEditor(const HVRichTextEditView& editor) const;
    void closeKeyboard();

    std::shared_ptr<HVModelActivity> question_;
    std::weak_ptr<surveyTableViewRefreshMethods> delegate_;
    int questionIndex_ = 0;
    std::shared_ptr<UILabel> quesitonLabel_;
    std::shared_ptr<HVUIActivityTableView> subTableView_;
    std::vector<std::shared_ptr<HVUIActivityRichTextView>> optTextViewList_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIImageView> bgView_;
    std::shared_ptr<HVUIActivityRichTextView> activityEditText_;
    int focusTextViewIndex_ = -1;
    std::shared_ptr<UITableViewDataSource> dataSource_;
    std::shared_ptr<UITableViewDelegate> tableDelegate_;
};

}  // namespace quenta
