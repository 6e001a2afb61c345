/*
 * Composes a survey for a group from choice and free-text questions and sends it to the service.
 * Questions and their row heights sit in two lists with the same index, and each question is a
 * table section of one row. The focus index and the table's first-responder cell together say
 * where the user is typing: -2 is the organizer, -1 the title, 0 and up a question. Cells report
 * edits, heights and focus back to the screen, which reloads and scrolls. Submitting checks the
 * input, fills in defaults and waits for the answer, which unlocks the screen again.
 */
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"

#include <algorithm>

#include "Core/Business/HVActivityRequest.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Activity/HVUIActivityTableView.h"
#include "iPhone/UI/Activity/HVUICloseKeyboardTableView.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/HintAlert.h"
#include "iPhone/UI/Shared/TickPutBack.h"

namespace quenta {

namespace {

// Missing text and text made of nothing but whitespace both count as blank.
bool blank(const std::optional<std::string>& text) {
    return CoreUtils::stringByTrimmingWhitespace(text.value_or("")).empty();
}

std::shared_ptr<HVModelActivityOption> optionOf(const std::string& content) {
    auto option = std::make_shared<HVModelActivityOption>();
    option->content = content;
    return option;
}
}  // namespace

// The group id has to be in the survey before questions are added, because addQuestion copies it
// from there into each one.
std::shared_ptr<HVUIStartSurveyController> HVUIStartSurveyController::initWithQunId(int64_t qunId) {
    auto controller = std::make_shared<HVUIStartSurveyController>();
    controller->qunId_ = qunId;
    controller->survey_->qunId = qunId;
    return controller;
}

HVUIStartSurveyController::HVUIStartSurveyController()
    : survey_(std::make_shared<HVModelSurvey>()),
      dataSource_(std::make_shared<UITableViewDataSource>()),
      tableDelegate_(std::make_shared<UITableViewDelegate>()) {
    survey_->creatorLoginName = HVSettings::getInstance()->loginMobileNumber();
    // One section per question, so a path's section is the question's index throughout this class.
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(questions_.size()); };
    dataSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForQuestion(path.section); };
    dataSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath path) {
        if (style == UITableViewCell::EditingStyle::remove) deleteQuestion(path.section);
    };
    tableDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        const auto index = static_cast<size_t>(path.section);
        // The stored height wins, since a cell may have changed it through changeCellHeight. The
        // defaults below only serve an index without a stored height.
        if (index < cellHeightList_.size()) return cellHeightList_[index];
        const bool choice = index < questions_.size() && questions_[index]->category.value_or(0) == HVModelActivity::kVote;
        return choice ? kChoiceHeight : kEssayHeight;
    };
}

HVUIStartSurveyController::~HVUIStartSurveyController() {
    HVNotificationCenter::removeObserver(this);
    // The keyboard observers were registered under the address of this member and not of the
    // screen, so they need a removal of their own.
    NotificationCenter::defaultCenter().removeObserver(&keyboardObserver_);
}

std::shared_ptr<HVUIStartSurveyController> HVUIStartSurveyController::self() {
    return std::static_pointer_cast<HVUIStartSurveyController>(UIViewController::shared_from_this());
}

void HVUIStartSurveyController::viewDidLoad() {
    const Size size = view()->bounds().size;
    navigationItem().setLeftBarButtonItem(makeCancelButtonItem([this] {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    }));
    submitButton_ = std::make_shared<UIBarButtonItem>("发起", UIBarButtonItem::Style::plain, [this] { submitSurvey(); });
    navigationItem().setRightBarButtonItem(submitButton_);
    setTitle("发起调查");

    tableView_ = std::make_shared<HVUICloseKeyboardTableView>(Rect{0, 0, size.width, size.height - kToolbarHeight},
                                                              UITableView::Style::plain);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setBackgroundColor(ActivityViews::surveyBackground());
    tableView_->allowsSelection = false;
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::singleLine);
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    // The table gets the screen as the one that ends editing; adjuctToViewModeWithDuration does
    // that work.
    tableView_->setCloser(std::static_pointer_cast<HVUIEditingScreen>(self()));
    // The table stays in editing mode for good, which is what puts the delete controls at the
    // rows; their taps arrive in commitEditingStyle.
    tableView_->setEditing(true, false);
    buildHeader(size.width);
    auto footer = std::make_shared<UIView>(Rect{0, 0, size.width, 40});
    footer->addSubview(ActivityViews::label({15, 5, 280, 15}, footerTip(), UIFont::systemFontOfSize(11), ActivityViews::grey(102)));
    tableView_->setTableFooterView(footer);
    view()->addSubview(tableView_);

    toolbar_ = std::make_shared<UIImageView>(Rect{0, size.height - kToolbarHeight, size.width, kToolbarHeight});
    toolbar_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    toolbar_->setBackgroundColor(UIColor::rgba(223 / 255.0, 227 / 255.0, 234 / 255.0));
    toolbar_->setImage(UIImage::imageNamed("activity_toolbar_bg.png"));
    // Image views ignore touches by default, and the four buttons inside would be dead without
    // this.
    toolbar_->setUserInteractionEnabled(true);
    toolbarButton(0, 70, "btn_add.png", "选择题")->addTarget(this, [this](UIControl&) { addChoiceQuestion(); }, UIControl::touchUpInside);
    toolbarButton(70, 70, "btn_add.png", "问答题")->addTarget(this, [this](UIControl&) { addEssayQuestion(); }, UIControl::touchUpInside);
    overtBtn_ = toolbarButton(210, 50, "", "匿名");
    overtBtn_->addTarget(this, [this](UIControl&) { setOvert(); }, UIControl::touchUpInside);
    rewardBtn_ = toolbarButton(260, 50, "", "奖励");
    rewardBtn_->addTarget(this, [this](UIControl&) { setReward(); }, UIControl::touchUpInside);
    view()->addSubview(toolbar_);

    // Matches the unticked anonymity box: 1 is a survey with names, 0 an anonymous one.
    survey_->overt = 1;
    // Nothing is being edited yet, and scrollToDisplayEdit does nothing in this state.
    focusQuestionIndex_ = kNowhere;
    waitingView_ = ActivityViews::waitingView(size);
    view()->addSubview(waitingView_);
    std::weak_ptr<HVUIStartSurveyController> weak = self();
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            const Dictionary answer = notification.userInfo();
            // The answer is copied and handed to the main thread, where the views may be touched.
            // The screen is looked up only there, so an answer arriving after it has closed is
            // dropped.
            HVNotificationCenter::performBlockOnMainThead([weak, answer] {
                if (const auto screen = weak.lock()) screen->createSurveyResponds(answer);
            });
        },
        HVActivityRequest::kSurveyCreate);
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(&keyboardObserver_, UIKeyboardWillShowNotification, [weak](const Notification& notification) {
        if (const auto screen = weak.lock()) screen->keyboardWillShow(notification);
    });
    center.addObserver(&keyboardObserver_, UIKeyboardWillHideNotification, [weak](const Notification& notification) {
        if (const auto screen = weak.lock()) screen->keyboardWillHide(notification);
    });
    // Comes last, once the header, footer, toolbar and waiting view exist.
    tableView_->reloadData();
}

void HVUIStartSurveyController::buildHeader(double width) {
    auto header = std::make_shared<UIView>(Rect{0, 0, width, 110});
    // Builds one captioned input line and returns its text field. The screen becomes the field's
    // delegate, which is how textFieldDidBeginEditing learns that the focus has left the
    // questions.
    const auto field = [&](double top, const std::string& caption, const std::string& placeholder) {
        auto background = std::make_shared<UIImageView>(Rect{10, top, width - 20, 45});
        if (const auto image = UIImage::imageNamed("activity_input_bg.png")) {
            background->setImage(image->stretchableImageWithLeftCapWidth(30, 30));
        }
        header->addSubview(background);
        auto label = ActivityViews::label({10, top, 70, 45}, caption, UIFont::systemFontOfSize(15), UIColor::white(0.7));
        label->setTextAlignment(UITextAlignment::right);
        header->addSubview(label);
        auto input = std::make_shared<UITextField>(Rect{70, top + 13, 230, 25});
        input->placeholder = placeholder;
        input->font = UIFont::systemFontOfSize(15);
        input->returnKeyType = UITextField::ReturnKeyType::done;
        input->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
        header->addSubview(input);
        return input;
    };
    organizer_ = field(5, "姓名：", "请输入发起人或单位名称");
    surveyTitle_ = field(60, "标题：", "请输入调查主题");
    tableView_->setTableHeaderView(header);
}

std::shared_ptr<UIButton> HVUIStartSurveyController::toolbarButton(double x, double width, const std::string& image,
                                                                   const std::string& title) {
    // An image name makes an action button with that icon; an empty one makes a tick box whose
    // picture follows the selected state.
    auto button = std::make_shared<UIButton>(Rect{x, 0, width, kToolbarHeight});
    if (!image.empty()) {
        button->setImage(UIImage::imageNamed(image), UIControl::normal);
        // The icon keeps a 12-point square at the left, whatever the button's width.
        button->setImageEdgeInsets({14, 10, 14, width - 22});
        auto caption = ActivityViews::label({25, 0, width - 25, kToolbarHeight}, title, UIFont::systemFontOfSize(12), UIColor::white(0));
        button->addSubview(caption);
    } else {
        button->setImage(UIImage::imageNamed("checkbox_unchecked.png"), UIControl::normal);
        button->setImage(UIImage::imageNamed("checkbox_checked.png"), UIControl::selected);
        // In a button 50 wide and 40 high this leaves a box of 16 by 16 at the left edge: 50 - 34
        // and 40 - 12 - 12. The caption starts at 21, clear of it.
        button->setImageEdgeInsets({12, 0, 12, 34});
        button->addSubview(ActivityViews::label({21, 0, 29, kToolbarHeight}, title, UIFont::systemFontOfSize(11), UIColor::white(0)));
    }
    toolbar_->addSubview(button);
    return button;
}

std::string HVUIStartSurveyController::footerTip() const {
    return HVUIActivityTableView::smsTip(HVUIActivityTableView::qunSendsToAll(qunId_));
}

// Questions -------------------------------------------------------------------------------------

void HVUIStartSurveyController::addChoiceQuestion() {
    auto question = std::make_shared<HVModelActivity>();
    question->category = HVModelActivity::kVote;
    question->voteLimit = 1;
    question->options = {optionOf(""), optionOf("")};
    addQuestion(std::move(question), kChoiceHeight);
}

// No options are set here; prepareQuestions adds the one the record needs when it is sent.
void HVUIStartSurveyController::addEssayQuestion() {
    auto question = std::make_shared<HVModelActivity>();
    question->category = HVModelActivity::kFreeTextQuestion;
    addQuestion(std::move(question), kEssayHeight);
}

void HVUIStartSurveyController::addQuestion(std::shared_ptr<HVModelActivity> question, double height) {
    // Ends the current editing first, while the lists still match what the table shows.
    adjuctToViewModeWithDuration(HVUIEditingScreen::kLeaveDuration);
    question->qunId = survey_->qunId;
    question->creatorLoginName = survey_->creatorLoginName;
    // Both lists must grow together, because rows look up question and height by the same index.
    questions_.push_back(std::move(question));
    cellHeightList_.push_back(height);
    tableView_->reloadData();
    // The new question is the last one: a third question gets index 2. The focus moves after the
    // reload, so that the table already knows the section.
    changeFocusQuestion(static_cast<int>(questions_.size()) - 1);
    // Scrolls without raising the keyboard; the user taps the new question to start typing.
    scrollToDisplayEdit(false);
}

void HVUIStartSurveyController::deleteQuestion(int index) {
    if (index < 0 || index >= static_cast<int>(questions_.size())) return;
    // Makes keyboardWillHide leave the layout alone if the deletion takes the keyboard away.
    inputMode_ = true;
    // Lets go of the deleted question's cell before the reload, or cellForQuestion would hand it
    // out again for this index.
    if (index == focusQuestionIndex_) tableView_->setFirstResponderCell(nullptr);
    questions_.erase(questions_.begin() + index);
    cellHeightList_.erase(cellHeightList_.begin() + index);
    tableView_->reloadData();
    // The question that moved up into the gap gets the focus. Deleting the last of three asks for
    // index 2, which is cut to 1.
    changeFocusQuestion(index);
}

// Supplies the cell for a question, in order of preference: the focused cell itself, a reused one
// refilled with the question, or a new one.
std::shared_ptr<UITableViewCell> HVUIStartSurveyController::cellForQuestion(int index) {
    const auto focused = tableView_->firstResponderCell();
    // The focused cell goes back as it is, without being filled again, so its editor, cursor and
    // keyboard survive a reload.
    if (index == focusQuestionIndex_ && focused) {
        focused->setQuestionIndex(index);
        return focused;
    }
    const auto& question = questions_[static_cast<size_t>(index)];
    const double height = cellHeightList_[static_cast<size_t>(index)];
    std::shared_ptr<HVUIStartSurveyTableViewCell> cell;
    while (auto reused = tableView_->dequeueReusableCellWithIdentifier("Cell")) {
        // The focused cell may be waiting in the reuse queue. Filling it with another question
        // would overwrite the text being edited, so it is passed over and the next one is taken.
        if (reused == focused) continue;
        cell = std::static_pointer_cast<HVUIStartSurveyTableViewCell>(reused);
        break;
    }
    const auto delegate = std::static_pointer_cast<surveyTableViewRefreshMethods>(self());
    if (cell) {
        cell->setActivtiy(question, delegate, height);
    } else {
        cell = HVUIStartSurveyTableViewCell::initWithActivtiy(question, delegate, height);
    }
    cell->setQuestionIndex(index);
    // Picks up the focus for a row that wasn't on screen when changeFocusQuestion ran and is only
    // built now.
    if (index == focusQuestionIndex_) tableView_->setFirstResponderCell(cell);
    return cell;
}

// Gives kNowhere when the table has no path for the cell, as for one that has been scrolled away;
// callers then fall back on the index the cell remembers.
int HVUIStartSurveyController::indexOfQuestion(const HVUIStartSurveyTableViewCell& cell) const {
    const auto path = tableView_->indexPathForCell(cell);
    return path ? path->section : kNowhere;
}

// Only records the height. The table shows it after the next reload, which the cell asks for
// through refreshSurveyTableView, so the height has to be reported first.
void HVUIStartSurveyController::changeCellHeight(double height, const HVUIStartSurveyTableViewCell& cell) {
    int index = indexOfQuestion(cell);
    if (index == kNowhere) index = cell.questionIndex();
    if (index >= 0 && index < static_cast<int>(cellHeightList_.size())) cellHeightList_[static_cast<size_t>(index)] = height;
}

void HVUIStartSurveyController::refreshSurveyTableView(const HVUIStartSurveyTableViewCell&) {
    tableView_->reloadData();
    // The row may have grown or moved, so it is centred again; the keyboard stays where it is.
    scrollToDisplayEdit(false);
}

void HVUIStartSurveyController::questionBeginEdit(HVUIStartSurveyTableViewCell& cell) {
    const int index = indexOfQuestion(cell);
    // Set before the scrolling, which reads the index to find the row.
    focusQuestionIndex_ = index == kNowhere ? cell.questionIndex() : index;
    tableView_->setFirstResponderCell(std::static_pointer_cast<HVUIStartSurveyTableViewCell>(cell.shared_from_this()));
    // Scrolling may make the table rebuild the row, hence the request to put the focus back into
    // its editor.
    scrollToDisplayEdit(true);
}

// Moves the focus to a header field (-2 or -1) or to a question. Other negative values just clear
// it. An index past the end falls back to the last question.
void HVUIStartSurveyController::changeFocusQuestion(int index) {
    if (index < 0) {
        focusQuestionIndex_ = index;
        tableView_->setFirstResponderCell(nullptr);
        if (index == -2) organizer_->becomeFirstResponder();
        if (index == -1) surveyTitle_->becomeFirstResponder();
        return;
    }
    // With the last question gone there is no row to hold the focus: the keyboard goes, the layout
    // returns to rest and the index points at the title, without opening the keyboard for it.
    if (questions_.empty()) {
        adjuctToViewModeWithDuration(HVUIEditingScreen::kLeaveDuration);
        tableView_->setFirstResponderCell(nullptr);
        focusQuestionIndex_ = -1;
        return;
    }
    focusQuestionIndex_ = std::min(index, static_cast<int>(questions_.size()) - 1);
    // The focused row a reload took off the screen is let go with its editor's keyboard.
    const auto previous = tableView_->firstResponderCell();
    // Three things must hold before the keyboard is dropped: there was a focused cell, it is no
    // longer inside the table, and the current responder sits in it. An editor elsewhere, such as
    // the title field, keeps its keyboard.
    const auto responder = UIView::currentFirstResponder();
    if (previous && !previous->isDescendantOfView(tableView_.get()) && responder && responder->isDescendantOfView(previous.get())) {
        responder->resignFirstResponder();
    }
    tableView_->setFirstResponderCell(nullptr);
    // Null while the row is off screen. That is a normal state here, and cellForQuestion fills it
    // in when the row appears.
    const auto cell = std::dynamic_pointer_cast<HVUIStartSurveyTableViewCell>(
        tableView_->cellForRowAtIndexPath({focusQuestionIndex_, 0}));
    tableView_->setFirstResponderCell(cell);
}

void HVUIStartSurveyController::scrollToDisplayEdit(bool refocus) {
    if (focusQuestionIndex_ == kNowhere) return;
    if (focusQuestionIndex_ < 0) {
        // Both text fields are in the table's header, so the top of the table shows them.
        tableView_->setContentOffset({0, 0}, true);
        return;
    }
    const Rect section = tableView_->rectForRowAtIndexPath({focusQuestionIndex_, 0});
    const double visible = tableView_->bounds().size.height;
    const double content = tableView_->contentSize().height;
    const double wanted = section.center().y - visible / 2;
    // Centres the row but stays within the content. With 376 visible and 900 of content, a row
    // centred at 500 gives 500 - 188 = 312, and one at 800 gives 612, cut to 524. Content shorter
    // than the table would give a negative limit, which the outer max turns into 0.
    tableView_->setContentOffset({0, std::max(0.0, std::min(wanted, content - visible))}, true);
    if (!refocus) return;
    const auto cell = std::dynamic_pointer_cast<HVUIStartSurveyTableViewCell>(
        tableView_->cellForRowAtIndexPath({focusQuestionIndex_, 0}));
    if (!cell) return;
    tableView_->setFirstResponderCell(cell);
    // A cell that already has the focus is left alone, so that typing under way isn't restarted by
    // its own scrolling.
    if (!cell->isFocused()) cell->refocusTextView();
}

void HVUIStartSurveyController::textFieldDidBeginEditing(UITextField& field) {
    focusQuestionIndex_ = &field == organizer_.get() ? -2 : -1;
    // The held question cell is released, so later reloads treat it like the others and may refill
    // it.
    tableView_->setFirstResponderCell(nullptr);
}

bool HVUIStartSurveyController::textFieldShouldReturn(UITextField& field) {
    field.resignFirstResponder();
    return true;
}

// Keyboard ----------------------------------------------------------------------------------------

void HVUIStartSurveyController::keyboardWillShow(const Notification& notification) {
    const auto top = ActivityViews::keyboardTop(notification, *view());
    // Without a keyboard position the layout stays as it is.
    if (!top) return;
    const double width = view()->bounds().size.width;
    UIView::animateWithDuration(UIKeyboard::animationDuration(notification), 0, UIView::animationNone, [this, top, width] {
        // The toolbar rides on the keyboard and the table ends where the toolbar begins: with the
        // keyboard's top at 200 the toolbar starts at 160 and the table is 160 high.
        toolbar_->setFrame({0, *top - kToolbarHeight, width, kToolbarHeight});
        tableView_->setFrame({0, 0, width, *top - kToolbarHeight});
    });
    inputMode_ = false;
}

void HVUIStartSurveyController::keyboardWillHide(const Notification& notification) {
    // The flag, raised by deleteQuestion, skips the layout change for one hiding; it is cleared
    // either way, so the next one counts again.
    if (!inputMode_) restoreLayout(UIKeyboard::animationDuration(notification));
    inputMode_ = false;
}

// The resting layout, the same frames viewDidLoad starts with: the toolbar on the bottom 40 points
// and the table above it.
void HVUIStartSurveyController::restoreLayout(double seconds) {
    const Size size = view()->bounds().size;
    UIView::animateWithDuration(seconds, 0, UIView::animationNone, [this, size] {
        tableView_->setFrame({0, 0, size.width, size.height - kToolbarHeight});
        toolbar_->setFrame({0, size.height - kToolbarHeight, size.width, kToolbarHeight});
    });
}

void HVUIStartSurveyController::adjuctToViewModeWithDuration(double seconds) {
    ActivityViews::endEditing(*view());
    // Called directly as well as through the hide notification, so the layout is right even when
    // no keyboard was showing or the flag held the notification back.
    restoreLayout(seconds);
    inputMode_ = false;
}

// Anonymity and reward -------------------------------------------------------------------------------

void HVUIStartSurveyController::setOvert() {
    overtBtn_->setSelected(!overtBtn_->isSelected());
    // A ticked box means anonymous, so the stored value is the reverse of the tick: ticked 0,
    // unticked 1.
    survey_->overt = overtBtn_->isSelected() ? 0 : 1;
    if (overtBtn_->isSelected()) showOvertHint();
}

void HVUIStartSurveyController::showOvertHint() {
    // Shown until "以后不再提示" is ticked: no stored choice shows it.
    if (HVSettings::getInstance()->getPrivateSettings(kHideOvertHintKey) == "1") return;
    const HintAlert hint("勾选匿名调查后，调查将采用不记名方式。", {4, {20, 40, 240, 60}, 3, 100}, {});
    hint.notAgainBox->addTarget(
        this,
        [](UIControl& sender) {
            // The box is still in its old state when the tap arrives, so the new state is its
            // opposite. It is stored as 1 or 0, and 1 is what the check at the top of
            // showOvertHint looks for.
            const bool ticked = !sender.isSelected();
            sender.setSelected(ticked);
            HVSettings::getInstance()->queuePrivateSettings(kHideOvertHintKey, ticked ? 1 : 0, tickPutBackOnRefusal(sender, ticked));
        },
        UIControl::touchUpInside);
    hint.alert->show();
}

// A tap on the ticked box withdraws the reward at once. A tap on the unticked one only opens the
// reward screen; the tick appears when commitReward is called, so leaving that screen without an
// amount changes nothing.
void HVUIStartSurveyController::setReward() {
    if (rewardBtn_->isSelected()) {
        rewardBtn_->setSelected(false);
        survey_->reward = 0;
        return;
    }
    auto reward = std::make_shared<HVUIStartSurveyRewardController>(std::static_pointer_cast<HVUIStartSurveyRewardDelegate>(self()));
    if (const auto navigation = navigationController()) navigation->pushViewController(reward, true);
}

void HVUIStartSurveyController::commitReward(int64_t groupCoins) {
    survey_->reward = groupCoins;
    rewardBtn_->setSelected(true);
}

// Publishing ------------------------------------------------------------------------------------------

std::optional<std::string> HVUIStartSurveyController::surveyValid() const {
    if (blank(organizer_->text())) return "请输入发起人或单位名称";
    if (blank(surveyTitle_->text())) return "请输入调查主题";
    if (questions_.empty()) return "请输入调查内容";
    for (size_t n = 0; n < questions_.size(); ++n) {
        const auto& question = *questions_[n];
        const std::string number = std::to_string(n + 1);
        if (blank(question.content)) return "第" + number + "题题目内容不能为空！";
        // Free-text questions show no options to fill in, so none are checked; the blank one
        // prepareQuestions gives them would otherwise fail a second attempt.
        if (question.category.value_or(0) == HVModelActivity::kFreeTextQuestion) continue;
        for (size_t k = 0; k < question.options.size(); ++k) {
            if (!question.options[k] || blank(question.options[k]->content)) {
                return "第" + number + "题选项" + std::to_string(k + 1) + "内容不能为空！";
            }
        }
    }
    return std::nullopt;
}

// Brings the questions into the form the service is sent. It can run again after a refused attempt
// without piling anything up, because options are replaced and not appended.
void HVUIStartSurveyController::prepareQuestions() {
    for (const auto& question : questions_) {
        if (question->category.value_or(0) == HVModelActivity::kFreeTextQuestion) {
            question->options = {optionOf("")};
        } else if (question->options.empty()) {
            // Reached by a choice question whose options have all been removed. Such a question
            // passes surveyValid, as there is no blank option to find, and goes out as a plain
            // like or dislike.
            question->options = {optionOf("赞"), optionOf("踩")};
        }
        // A missing limit and 0 both become one vote.
        if (question->voteLimit.value_or(0) == 0) question->voteLimit = 1;
        question->isSurvey = true;
    }
}

void HVUIStartSurveyController::submitSurvey() {
    // Refused input leaves the screen as it was, with the keyboard still up and the button active.
    if (const auto message = surveyValid()) {
        ActivityViews::publishFailure(*message);
        return;
    }
    // Off until createSurveyResponds runs, so that a second tap can't create the survey twice.
    submitButton_->setEnabled(false);
    adjuctToViewModeWithDuration(HVUIEditingScreen::kLeaveDuration);
    waitingView_->start();
    survey_->organizer = organizer_->text();
    survey_->title = surveyTitle_->text();
    // Has to come after surveyValid, which must judge what the user wrote and not the defaults
    // filled in here.
    prepareQuestions();
    // The survey shares the question objects with the table instead of copying them, so what the
    // cells wrote into them is what gets sent.
    survey_->activityInfos = questions_;
    // The last argument is 2 for a group that sends to all and 1 for others, the same test that
    // picks the footer's tip.
    HVActivityRequest::getInstance().createSurvey(survey_, HVUIActivityTableView::qunSendsToAll(qunId_) ? 2 : 1);
}

void HVUIStartSurveyController::createSurveyResponds(const Dictionary& answer) {
    // The screen is unlocked before the answer is looked at, whatever it says, so a refused survey
    // can be corrected and sent again.
    submitButton_->setEnabled(true);
    waitingView_->stop();
    ActivityViews::answerPublication(answer, qunId_, *this);
}

}  // namespace quenta
