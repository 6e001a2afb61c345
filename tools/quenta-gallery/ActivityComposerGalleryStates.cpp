/*
 * Builds windows that show the activity, survey and reward composers partly filled in, and
 * registers each under a gallery state name. Every builder prepares the gallery store first, then
 * pushes its screen onto the conversations tab, and only then drives it through its methods,
 * delegate callbacks or control events. The vote, notice and sign-up states share composer and
 * typeInto, while the survey and reward screens have their own controllers and set themselves up.
 */
#include <memory>
#include <string>
#include <vector>

#include "Core/Utils/ImageHelper.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Activity/HVUIActivityNoticeTableView.h"
#include "iPhone/UI/Activity/HVUIActivityVoteTableView.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyRewardController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyTableViewCell.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// A group the gallery store does not hold: the tips read as for a group without SMS copies.
constexpr int64_t kComposerGroupId = 611;

// Calls the delegate's change callback by hand after setting the text, so that the controller
// hears of the edit as it would after typing. The editor must already have a delegate and a text
// view, because both are used unchecked.
void typeInto(HVUIActivityRichTextView& editor, const std::string& text) {
    editor.setMsgText(text);
    editor.delegate()->richTextViewTextViewDidChange(editor, *editor.textViewContent());
}

// Returns the screen and hands the window back through the reference, since callers go on editing
// the screen but return the window. The group is set before the push, so the screen has it when it
// appears.
std::shared_ptr<HVUIStartActivityViewController> composer(int32_t type, std::shared_ptr<UIWindow>& window) {
    prepareGalleryStore();
    auto screen = HVUIStartActivityViewController::initWithType(type);
    screen->setQunId(kComposerGroupId);
    window = pushedInMainWindow(MainTab::conversations, screen);
    return screen;
}

// A vote with three answers, a picture on the second and on its text.
std::shared_ptr<UIWindow> vote(bool choosingLimit) {
    std::shared_ptr<UIWindow> window;
    auto screen = composer(3, window);
    typeInto(*screen->activityEditText(), "周五团建去哪里？");
    // The loop below indexes rows 0 to 2 without a bounds check, so these two calls must leave at
    // least three editors in the list.
    screen->addOptions();
    screen->addOptions();
    const std::vector<std::string> answers{"爬山", "看电影", "聚餐"};
    for (size_t row = 0; row < answers.size(); ++row) typeInto(*screen->optTextViewList()[row], answers[row]);
    // imagePicked is given only an image and no row, so the begin-editing callback has to come
    // first to make row 1, the second answer, the one that receives it.
    screen->richTextViewTextViewDidBeginEditing(*screen->optTextViewList()[1], *screen->optTextViewList()[1]->textViewContent());
    screen->imagePicked(ImageHelper::colorImage(UIColor::rgba(0.35, 0.6, 0.85), {0, 0, 300, 200}));
    screen->adjuctToViewModeWithDuration(0);
    // A cast to a reference throws std::bad_cast when the table is of another class, so this
    // relies on type 3 giving a vote table.
    if (choosingLimit) dynamic_cast<HVUIActivityVoteTableView&>(*screen->tableView()).changeVoteMode();
    return window;
}

// A vote before any answer is added: the hint on the answers the service makes by itself.
std::shared_ptr<UIWindow> newVote() {
    std::shared_ptr<UIWindow> window;
    auto screen = composer(3, window);
    typeInto(*screen->activityEditText(), "新菜单大家满意吗？");
    return window;
}

std::shared_ptr<UIWindow> notice() {
    std::shared_ptr<UIWindow> window;
    auto screen = composer(1, window);
    typeInto(*screen->activityEditText(), "下周一上午十点全员会议，请准时参加。");
    // Sends the touch event instead of setting a state, so that whatever is attached to the box
    // runs as it does for a tap.
    dynamic_cast<HVUIActivityNoticeTableView&>(*screen->tableView()).receiptBox()->sendActionsForControlEvents(UIControl::touchUpInside);
    return window;
}

std::shared_ptr<UIWindow> signUp() {
    std::shared_ptr<UIWindow> window;
    auto screen = composer(2, window);
    typeInto(*screen->activityEditText(), "周六上午羽毛球，欢迎报名");
    return window;
}

std::shared_ptr<UIWindow> survey() {
    prepareGalleryStore();
    auto screen = HVUIStartSurveyController::initWithQunId(kComposerGroupId);
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    screen->organizer()->setText("行政部");
    screen->surveyTitle()->setText("食堂满意度调查");
    screen->addChoiceQuestion();
    screen->addEssayQuestion();
    screen->adjuctToViewModeWithDuration(0);
    screen->commitReward(20);
    return window;
}

std::shared_ptr<UIWindow> reward() {
    prepareGalleryStore();
    // The delegate is an empty weak_ptr, so locking it gives null and no object is told of a
    // chosen reward.
    auto screen = std::make_shared<HVUIStartSurveyRewardController>(std::weak_ptr<HVUIStartSurveyRewardDelegate>());
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    screen->openPicker();
    return window;
}

// Constructed during static initialization. The entries hold callables, so listing the states
// builds no window; that happens when an entry is called.
const GalleryRegistration activityComposerRegistration("ActivityComposers", [] {
    return std::vector<GalleryState>{
        {"activity-compose-vote-new", [] { return newVote(); }},
        {"activity-compose-vote", [] { return vote(false); }},
        {"activity-compose-vote-limit", [] { return vote(true); }},
        {"activity-compose-notice", [] { return notice(); }},
        {"activity-compose-signup", [] { return signUp(); }},
        {"survey-compose", [] { return survey(); }},
        {"survey-reward", [] { return reward(); }},
    };
});

}  // namespace
}  // namespace quenta
