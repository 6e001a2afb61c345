#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITextFieldDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyRewardController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyTableViewCell.h"

namespace quenta {

class HVUICloseKeyboardTableView;
class HVWaitingView;
class UIBarButtonItem;
class UIButton;
class UIImageView;
class UITextField;
struct HVModelActivity;
struct HVModelSurvey;

// The composer of a group's survey: the organiser, a title, choice and essay questions (a choice
// question's options and most-choices limit), anonymity and an optional reward in group coins per
// answered question. Publishing checks everything in order, readies the questions (a choice
// question without options goes with "赞" and "踩", an essay question with one empty option, a
// missing limit is 1) and sends the survey; on success the group's activities are asked for again
// and the screen closes, otherwise it stays for another try. Main thread only.
class HVUIStartSurveyController : public UIViewController,
                                  public surveyTableViewRefreshMethods,
                                  public HVUIStartSurveyRewardDelegate,
                                  public UITextFieldDelegate {
public:
    static constexpr int kNowhere = std::numeric_limits<int32_t>::max();
    static constexpr double kToolbarHeight = 40;
    static constexpr double kChoiceHeight = 195;
    static constexpr double kEssayHeight = 55;
    // 1 once "以后不再提示" is ticked under the anonymity hint.
    static constexpr const char* kHideOvertHintKey = "hide_overt_survey_alert";

    static std::shared_ptr<HVUIStartSurveyController> initWithQunId(int64_t qunId);
    HVUIStartSurveyController();
    ~HVUIStartSurveyController() override;

    void viewDidLoad() override;

    const std::shared_ptr<HVModelSurvey>& survey() const { return survey_; }
    const std::vector<std::shared_ptr<HVModelActivity>>& questions() const { return questions_; }
    const std::vector<double>& cellHeightList() const { return cellHeightList_; }
    const std::shared_ptr<UITextField>& organizer() const { return organizer_; }
    const std::shared_ptr<UITextField>& surveyTitle() const { return surveyTitle_; }
    const std::shared_ptr<HVUICloseKeyboardTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIImageView>& toolbar() const { return toolbar_; }
    const std::shared_ptr<UIButton>& overtBtn() const { return overtBtn_; }
    const std::shared_ptr<UIButton>& rewardBtn() const { return rewardBtn_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<UIBarButtonItem>& submitButton() const { return submitButton_; }
    int focusQuestionIndex() const { return focusQuestionIndex_; }
    // The SMS tip under the questions.
    std::string footerTip() const;

    // Toolbar and bar actions.
    void addChoiceQuestion();
    void addEssayQuestion();
    void setOvert();
    void setReward();
    void commitReward(int64_t groupCoins) override;
    void submitSurvey();
    // The question's delete control.
    void deleteQuestion(int index);
    // The first failed check's text; none when the survey may go.
    std::optional<std::string> surveyValid() const;
    void createSurveyResponds(const Dictionary& answer);

    // Focus: -2 the organiser, -1 the title, 0 and up a question (clamped), or none left.
    void changeFocusQuestion(int index);
    // The focused editor is brought into view.
    void scrollToDisplayEdit(bool refocus);

    // The question cells' calls.
    int indexOfQuestion(const HVUIStartSurveyTableViewCell& cell) const override;
    void changeCellHeight(double height, const HVUIStartSurveyTableViewCell& cell) override;
    void refreshSurveyTableView(const HVUIStartSurveyTableViewCell& cell) override;
    void questionBeginEdit(HVUIStartSurveyTableViewCell& cell) override;
    void setInputMode(bool on) override { inputMode_ = on; }
    void adjuctToViewModeWithDuration(double seconds) override;

    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);

    void textFieldDidBeginEditing(UITextField& field) override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    std::shared_ptr<HVUIStartSurveyController> self();
    void buildHeader(double width);
    std::shared_ptr<UIButton> toolbarButton(double x, double width, const std::string& image, const std::string& title);
    std::shared_ptr<UITableViewCell> cellForQuestion(int index);
    void addQuestion(std::shared_ptr<HVModelActivity> question, double height);
    void restoreLayout(double seconds);
    void showOvertHint();
    // Readies the questions as they go to the service.
    void prepareQuestions();

    int64_t qunId_ = 0;
    std::shared_ptr<HVModelSurvey> survey_;
    std::shared_ptr<UITextField> organizer_;
    std::shared_ptr<UITextField> surveyTitle_;
    std::vector<std::shared_ptr<HVModelActivity>> questions_;
    std::vector<double> cellHeightList_;
    std::shared_ptr<HVUICloseKeyboardTableView> tableView_;
    std::shared_ptr<UIImageView> toolbar_;
    std::shared_ptr<UIButton> overtBtn_;
    std::shared_ptr<UIButton> rewardBtn_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UIBarButtonItem> submitButton_;
    int focusQuestionIndex_ = kNowhere;
    bool inputMode_ = false;
    std::shared_ptr<UITableViewDataSource> dataSource_;
    std::shared_ptr<UITableViewDelegate> tableDelegate_;
    int keyboardObserver_ = 0;
};

}  // namespace quenta
