/*
 * Lets the organiser pick how many group coins an answered question earns. The constructor fills
 * the table's and the wheel's closures, and viewDidLoad builds the views that use them. A tap on
 * the row slides the wheel panel up; confirming there writes value_, slides the panel down and
 * then redraws the row, while cancelling only slides it down. value_ links the two steps: the
 * wheel's position counts for nothing until selectReward copies it, and submitReward hands over
 * whatever value_ holds at that moment.
 */
#include "iPhone/UI/Activity/HVUIStartSurveyRewardController.h"

#include <algorithm>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIPickerView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/Shared/ActivityViews.h"

namespace quenta {

namespace {
constexpr double kRewardRowHeight = 45;
constexpr double kExplanationHeight = 260;
constexpr const char* kExplanation =
    "有奖调查：当您选择进行有奖调查时，系统将自动默认给每个填写问卷的人奖励每题10群币，或者您可以自定义奖励额度。\n\n"
    "系统会按照您发起的调查问卷的题目数乘以群成员数再乘以每题奖励额度，在您的账户预扣总额。调查终止后，按实际发生额度返还余额。\n\n"
    "奖励金额直接充入答题人账户。\n\n"
    "例如：您发起调查问卷有10道题，群内成员有45人。\n"
    "系统预扣金额：\n"
    "10题×10群币×45人= 4500群币\n"
    "答题人数35人，实际发生金额：\n"
    "10题×10群币×35人=3500群币\n"
    "返还金额：\n"
    "4500群币-3500群币=1000群币";

// Turns a wheel row into coins: row 0 is 10, row 4 is 50, and the last of the ten rows, row 9, is
// 100.
int64_t amountOfRow(int row) { return 10 * static_cast<int64_t>(row) + 10; }
}  // namespace

// The closures capture a bare `this`, since the screen has no shared owner yet while it is being
// constructed, and a strong capture stored in its own members would keep it alive for good. They
// read tableView_, value_ and the rest only when called, so it does not matter that the views are
// built later.
HVUIStartSurveyRewardController::HVUIStartSurveyRewardController(std::weak_ptr<HVUIStartSurveyRewardDelegate> delegate)
    : delegate_(std::move(delegate)),
      dataSource_(std::make_shared<UITableViewDataSource>()),
      tableDelegate_(std::make_shared<UITableViewDelegate>()),
      pickerSource_(std::make_shared<UIPickerViewDataSource>()),
      pickerDelegate_(std::make_shared<UIPickerViewDelegate>()) {
    dataSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
        cell->contentView()->addSubview(ActivityViews::label({20, 0, 60, kRewardRowHeight}, "金额", UIFont::systemFontOfSize(16), UIColor::white(0.7)));
        // On a screen 320 wide this gives 180, so the right-aligned amount ends at 260 and leaves
        // 60 for the disclosure arrow.
        const double width = UIScreen::mainScreen().bounds().size.width - 140;
        auto amount = ActivityViews::label({80, 0, width, kRewardRowHeight}, amountText(), UIFont::systemFontOfSize(16), UIColor::white(0));
        amount->setTextAlignment(UITextAlignment::right);
        cell->contentView()->addSubview(amount);
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
        return cell;
    };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
        openPicker();
    };
    pickerSource_->numberOfRowsInComponent = [](UIPickerView&, int) { return kSteps; };
    // The view offered for reuse is ignored; a fresh label is built for the row each time.
    pickerDelegate_->viewForRow = [](UIPickerView&, int row, int, std::shared_ptr<UIView>) -> std::shared_ptr<UIView> {
        auto text = ActivityViews::label({0, 0, 294, 44}, std::to_string(amountOfRow(row)), UIFont::boldSystemFontOfSize(22), UIColor::white(0));
        text->setTextAlignment(UITextAlignment::center);
        return text;
    };
}

// With the starting values this reads "每题10群币".
std::string HVUIStartSurveyRewardController::amountText() const { return "每题" + std::to_string(value_) + unit_; }

void HVUIStartSurveyRewardController::viewDidLoad() {
    navigationItem().setLeftBarButtonItem(makeBackButtonItem([this] { backToDetailViewController(); }));
    navigationItem().setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::plain, [this] { submitReward(); }));
    // Set before the table is filled, because the row's text is made from both.
    value_ = 10;
    unit_ = "群币";
    const Size size = view()->bounds().size;

    tableView_ = std::make_shared<UITableView>(Rect{0, 0, size.width, size.height}, UITableView::Style::grouped);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setBackgroundColor(UIColor::white(1));
    tableView_->setBackgroundView(std::make_shared<UIView>());
    tableView_->backgroundView()->setBackgroundColor(UIColor::white(1));
    tableView_->setRowHeight(kRewardRowHeight);
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    auto explanation = ActivityViews::label({20, 0, size.width - 40, kExplanationHeight}, kExplanation, UIFont::systemFontOfSize(12), UIColor::white(64 / 255.0));
    // The line limit has to be in place before the label is measured below, as it bounds the
    // height that comes back.
    explanation->setNumberOfLines(20);
    // The text's lines are taller in this system's type than the height was measured for: the label
    // grows to hold all of them, so the worked example is not cut off.
    const double height = std::max(kExplanationHeight, explanation->sizeThatFits({size.width - 40, 0}).height);
    explanation->setFrame({20, 0, size.width - 40, height});
    // The footer gets its final height, with 20 points of margin under the text, before the table
    // takes it, since a table lays out its footer by the frame it has.
    auto footer = std::make_shared<UIView>(Rect{0, 0, size.width, height + 20});
    footer->addSubview(explanation);
    tableView_->setTableFooterView(footer);
    view()->addSubview(tableView_);

    // The panel starts with its top edge on the view's bottom edge, just out of sight. The
    // flexible top margin keeps it there when the view's height changes, and being added after the
    // table it slides over it.
    pickerView_ = std::make_shared<UIView>(Rect{0, size.height, size.width, kPanelHeight});
    pickerView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    auto bar = std::make_shared<UINavigationBar>(Rect{0, 0, size.width, 44});
    auto item = std::make_shared<UINavigationItem>();
    item->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [this] { selectReward(); }));
    item->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("取消", UIBarButtonItem::Style::bordered, [this] { cancelSelect(); }));
    bar->setItems({item});
    pickerView_->addSubview(bar);
    // The 44-point bar and the 216-point wheel together fill kPanelHeight, 260; a change to one of
    // the three needs the others to follow.
    picker_ = std::make_shared<UIPickerView>(Rect{0, 44, size.width, 216});
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(pickerSource_);
    picker_->setPickerDelegate(pickerDelegate_);
    picker_->reloadAllComponents();
    pickerView_->addSubview(picker_);
    view()->addSubview(pickerView_);
    tableView_->reloadData();
}

// Slides the panel between its two resting places, worked out from the view's present height: in a
// view 460 tall its top goes to 200 when up and to 460 when down. `done` runs when the animation
// ends, whether or not it ran to completion, and may be empty.
void HVUIStartSurveyRewardController::movePanel(bool up, std::function<void()> done) {
    const double height = view()->bounds().size.height;
    UIView::animateWithDuration(
        0.25, 0, UIView::animationNone,
        [this, up, height] {
            Rect frame = pickerView_->frame();
            frame.origin.y = up ? height - kPanelHeight : height;
            pickerView_->setFrame(frame);
        },
        [done = std::move(done)](bool) {
            if (done) done();
        });
}

void HVUIStartSurveyRewardController::openPicker() { movePanel(true); }

void HVUIStartSurveyRewardController::selectReward() {
    // A wheel with no selection reports -1, which would come out as 0 coins; the lower bound makes
    // it row 0, so 10.
    value_ = amountOfRow(std::max(picker_->selectedRowInComponent(0), 0));
    // The slide can outlast the screen, so the completion holds it weakly and redraws the row only
    // if it still exists.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    movePanel(false, [weak] {
        if (const auto screen = std::static_pointer_cast<HVUIStartSurveyRewardController>(weak.lock())) {
            screen->tableView_->reloadData();
        }
    });
}

void HVUIStartSurveyRewardController::cancelSelect() { movePanel(false); }

// The amount goes out before the screen is popped. If the delegate is already gone nothing is
// handed over, but the screen still closes.
void HVUIStartSurveyRewardController::submitReward() {
    if (const auto delegate = delegate_.lock()) delegate->commitReward(value_);
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void HVUIStartSurveyRewardController::backToDetailViewController() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
