/*
 * Adds to the activity table what a vote needs: a footer with add button, hint and limit button, a
 * wheel for choosing the limit, and an anonymity box. The options and the limit live in the
 * record; after a change, refreshVotingMode rewrites the limit label and footerViewChange picks
 * the control to show. The add button alters nothing itself but calls addOptionsAction_. The wheel
 * is built together with the footer, yet while raised it sits in the view of the screen on top, so
 * its lifetime has to be tied to this table by hand.
 */
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityVoteTableView.h"

#include "Core/Model/HVModelActivity.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIPickerView.h"
#include "iPhone/UI/Shared/HintAlert.h"
#include "iPhone/UI/Shared/TickPutBack.h"
#include "iPhone/UI/Activity/HVUIEditingScreen.h"

namespace quenta {

namespace {
using ActivityViews::label;

UIColor greyText() { return ActivityViews::grey(102); }
}  // namespace

HVUIActivityVoteTableView::HVUIActivityVoteTableView(Rect frame, int64_t qunId)
    : HVUIActivityTableView(frame, HVModelActivity::kVote, qunId) {
    // A new vote starts with one choice per voter; the constructor over an existing record leaves
    // that record's limit alone.
    activity_->voteLimit = 1;
}

HVUIActivityVoteTableView::HVUIActivityVoteTableView(Rect frame, std::shared_ptr<HVModelActivity> activity)
    : HVUIActivityTableView(frame, std::move(activity)) {}

HVUIActivityVoteTableView::~HVUIActivityVoteTableView() {
    // A raised chooser is held by another screen's view and would stay there after the table is
    // gone, with callbacks that capture this.
    if (pickerView_) pickerView_->removeFromSuperview();
}

std::shared_ptr<UIView> HVUIActivityVoteTableView::editFooterOfTableView() {
    const double width = bounds().size.width;
    // Height of the tip row, by which all controls below it are shifted: the footer is 65 points
    // high with the tip and 40 without.
    const double top = showsSmsTip() ? 25 : 0;
    auto footer = std::make_shared<UIView>(Rect{0, 0, width, top + 40});
    if (showsSmsTip()) footer->addSubview(label({15, 0, 280, 25}, smsTip(groupSendsToAll()), UIFont::systemFontOfSize(11), greyText()));

    const auto askToAdd = [this](UIControl&) {
        if (addOptionsAction_) addOptionsAction_();
    };
    auto add = std::make_shared<UIButton>(Rect{0, top, 47, 30});
    add->setImage(UIImage::imageNamed("btn_add.png"), UIControl::normal);
    // Insets run top, left, bottom, right: 47 - 20 - 15 by 30 - 5 - 13 leaves a 12-by-12 icon
    // inside a larger touch area. The limit button's insets below give the same icon size.
    add->setImageEdgeInsets({5, 20, 13, 15});
    add->addTarget(this, askToAdd, UIControl::touchUpInside);
    footer->addSubview(add);

    footerViewTips_ = std::make_shared<UIButton>(Rect{47, top + 2, 250, 36});
    auto hint = label({0, 0, 250, 36}, "您可以自定义选项\n否则系统自动生成两个选项“赞”和“踩”", UIFont::systemFontOfSize(12), greyText());
    hint->setNumberOfLines(2);
    footerViewTips_->addSubview(hint);
    footerViewTips_->addTarget(this, askToAdd, UIControl::touchUpInside);
    footer->addSubview(footerViewTips_);

    votingBtn_ = std::make_shared<UIButton>(Rect{width - 120, top, 120, 24});
    votingBtn_->setImage(UIImage::imageNamed("btn_voting.png"), UIControl::normal);
    votingBtn_->setImageEdgeInsets({5, 10, 7, 98});
    votingBtn_->setHidden(true);
    votingBtn_->addTarget(this, [this](UIControl&) { changeVoteMode(); }, UIControl::touchUpInside);
    votingLabel_ = label({27, 5.5, 112, 11}, "", UIFont::systemFontOfSize(11), greyText());
    votingBtn_->addSubview(votingLabel_);
    footer->addSubview(votingBtn_);
    makeChooser(width);
    // Both calls need the label and the buttons made above: the first writes the current limit,
    // the second shows hint or limit button by the options the record already has, as with an
    // existing survey question.
    refreshVotingMode();
    footerViewChange();
    return footer;
}

void HVUIActivityVoteTableView::makeChooser(double width) {
    // kChooserHeight is the 44-point bar plus the 216-point wheel, 260 in all, so the three have
    // to change together.
    pickerView_ = std::make_shared<UIView>(Rect{0, 0, width, kChooserHeight});
    pickerView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    auto bar = std::make_shared<UINavigationBar>(Rect{0, 0, width, 44});
    auto item = std::make_shared<UINavigationItem>();
    auto title = label({0, 0, 120, 44}, "最多可选择几项", UIFont::systemFontOfSize(11), UIColor::white(1));
    title->setTextAlignment(UITextAlignment::center);
    title->setShadowColor(UIColor::white(1.0 / 3));
    title->setShadowOffset({0, -1});
    item->setTitleView(title);
    item->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [this] { selectVotingMode(); }));
    bar->setItems({item});
    pickerView_->addSubview(bar);

    pickerSource_ = std::make_shared<UIPickerViewDataSource>();
    // Counted when the wheel asks, so the reload in changeVoteMode picks up options added or
    // removed since the footer was built.
    pickerSource_->numberOfRowsInComponent = [this](UIPickerView&, int) { return numberOfOptions(); };
    pickerDelegate_ = std::make_shared<UIPickerViewDelegate>();
    pickerDelegate_->viewForRow = [](UIPickerView&, int row, int, std::shared_ptr<UIView>) -> std::shared_ptr<UIView> {
        auto text = label({0, 0, 294, 44}, std::to_string(row + 1) + "项", UIFont::boldSystemFontOfSize(22), UIColor::white(0));
        text->setTextAlignment(UITextAlignment::center);
        return text;
    };
    // The record takes the limit as soon as the wheel settles on a row, row 0 meaning 1; the label
    // follows later, when selectVotingMode refreshes it.
    pickerDelegate_->didSelectRow = [this](UIPickerView&, int row, int) { activity_->voteLimit = row + 1; };
    votingModePicker_ = std::make_shared<UIPickerView>(Rect{0, 44, width, 216});
    votingModePicker_->setAutoresizingMask(UIView::flexibleWidth);
    votingModePicker_->setDataSource(pickerSource_);
    votingModePicker_->setPickerDelegate(pickerDelegate_);
    votingModePicker_->setShowsSelectionIndicator(true);
    pickerView_->addSubview(votingModePicker_);
}

void HVUIActivityVoteTableView::changeVoteMode() {
    if (!pickerView_) return;
    HVUIEditingScreen::leaveEditingOfTopScreen();
    const auto navigation = ScreenUtils::getCurrentNavControllor();
    const auto screen = navigation ? navigation->topViewController() : nullptr;
    if (!screen) return;
    const auto host = screen->view();
    if (pickerView_->superview() != host) {
        // Parked with its top on the host's bottom edge, so the rise starts out of sight: in a
        // 480-point view it moves from y 480 to 220.
        pickerView_->setFrame({0, host->bounds().size.height, host->bounds().size.width, kChooserHeight});
        host->addSubview(pickerView_);
    }
    votingModePicker_->reloadAllComponents();
    // Rows count from 0 and limits from 1, so a limit of 3 selects row 2; an unset limit counts as
    // 1. The reload has to come first, since the wheel may still have the row count of an earlier
    // option list.
    votingModePicker_->selectRow(static_cast<int>(activity_->voteLimit.value_or(1)) - 1, 0, true);
    const Rect lowered = pickerView_->frame();
    UIView::animateWithDuration(0.25, 0, UIView::animationNone, [this, lowered] {
        pickerView_->setFrame(lowered.offsetBy(0, -kChooserHeight));
    });
}

void HVUIActivityVoteTableView::selectVotingMode() {
    if (!pickerView_) return;
    const int row = votingModePicker_->selectedRowInComponent(0);
    // Takes the row once more from the wheel, which also covers confirming without turning it. A
    // negative row means no selection and leaves the limit as it is.
    if (row >= 0) activity_->voteLimit = row + 1;
    const double bottom = pickerView_->superview() ? pickerView_->superview()->bounds().size.height : 0;
    const Rect raised = pickerView_->frame();
    // The completion gets a weak reference instead of this, because the table may be destroyed
    // while the chooser sinks; the destructor has then already taken the chooser off the screen.
    std::weak_ptr<UIView> chooser = pickerView_;
    UIView::animateWithDuration(
        0.25, 0, UIView::animationNone,
        [this, raised, bottom] {
            pickerView_->setFrame({raised.origin.x, bottom, raised.size.width, raised.size.height});
            refreshVotingMode();
        },
        [chooser](bool) {
            if (const auto view = chooser.lock()) view->removeFromSuperview();
        });
}

void HVUIActivityVoteTableView::refreshVotingMode() {
    // The label exists only once the footer has been built, so earlier calls do nothing. An unset
    // limit shows as 0.
    if (votingLabel_) votingLabel_->setText("最多可选" + std::to_string(activity_->voteLimit.value_or(0)) + "项");
}

void HVUIActivityVoteTableView::footerViewChange() {
    // Three cases: without options only the hint shows, with one option neither control shows and
    // the limit is forced to 1, and from two options on only the limit button shows.
    const int count = numberOfOptions();
    if (count == 1) {
        activity_->voteLimit = 1;
        refreshVotingMode();
    }
    // The limit rule above holds even before a footer exists. This one test covers the hint too,
    // because the footer makes footerViewTips_ before votingBtn_.
    if (!votingBtn_) return;
    votingBtn_->setHidden(count < 2);
    footerViewTips_->setHidden(count != 0);
}

int HVUIActivityVoteTableView::addOptions() {
    int added = 1;
    if (numberOfOptions() == 0) {
        appendOption("");
        appendOption("");
        added = 2;
    } else {
        appendOption("");
    }
    // Removing every option lowers the limit to 0, so the next add has to lift it back to 1.
    if (activity_->voteLimit.value_or(0) == 0) activity_->voteLimit = 1;
    refreshVotingMode();
    footerViewChange();
    return added;
}

int HVUIActivityVoteTableView::addOptionsForce() {
    if (numberOfOptions() != 0) return addOptions();
    appendOption("赞");
    appendOption("踩");
    if (activity_->voteLimit.value_or(0) == 0) activity_->voteLimit = 1;
    refreshVotingMode();
    footerViewChange();
    return 2;
}

void HVUIActivityVoteTableView::removeOptionAtRow(int row) {
    // The base class goes first, since it erases the option and lowers the limit that the two
    // refreshes then read. Going from two options to one leaves the limit at 1 and hides the limit
    // button.
    HVUIActivityTableView::removeOptionAtRow(row);
    refreshVotingMode();
    footerViewChange();
}

void HVUIActivityVoteTableView::setVoteLimit(int64_t limit) {
    HVUIActivityTableView::setVoteLimit(limit);
    refreshVotingMode();
}

void HVUIActivityVoteTableView::ensureTwoOptions() {
    if (numberOfOptions() >= 2) return;
    // A single option is thrown away with its text and picture, not topped up to two. Running this
    // again changes nothing, so both activityValid and submitActivity can call it.
    activity_->options.clear();
    appendOption("赞");
    appendOption("踩");
    if (activity_->voteLimit.value_or(0) == 0) activity_->voteLimit = 1;
}

void HVUIActivityVoteTableView::submitActivity() { ensureTwoOptions(); }

std::optional<std::string> HVUIActivityVoteTableView::activityValid() {
    // Checking also changes the record. A vote without text is refused with its options untouched;
    // once the text passes, a short list is replaced by the default pair, so only a list of two or
    // more options can still fail for an empty one.
    if (auto message = HVUIActivityTableView::activityValid()) return message;
    ensureTwoOptions();
    return optionTextsValid();
}

std::shared_ptr<UIView> HVUIActivityVoteTableView::customToolbarButtom() {
    if (groupSendsToAll()) return nullptr;
    anonymityBtn_ = std::make_shared<UIButton>(Rect{bounds().size.width - 55, 12, 60, 16});
    // The 44-point right inset leaves a 16-by-16 square of the 60-point button for the tick image;
    // the label starts at 19, just beside it.
    anonymityBtn_->setImageEdgeInsets({0, 0, 0, 44});
    anonymityBtn_->setImage(UIImage::imageNamed("checkbox_unchecked.png"), UIControl::normal);
    anonymityBtn_->setImage(UIImage::imageNamed("checkbox_checked.png"), UIControl::selected);
    anonymityBtn_->addSubview(label({19, 0, 60, 16}, "匿名", UIFont::systemFontOfSize(11), UIColor::rgba(49 / 255.0, 49 / 255.0, 102 / 255.0)));
    anonymityBtn_->addTarget(this, [this](UIControl&) { setAnonymity(); }, UIControl::touchUpInside);
    // Making the box also sets the vote to open, to match its unticked state. A group that copies
    // everyone returns earlier, and overt keeps the value it had.
    activity_->overt = 1;
    return anonymityBtn_;
}

void HVUIActivityVoteTableView::setAnonymity() {
    // The state before the tap is also the box's new state: an open vote (1) becomes ticked and 0,
    // an anonymous one unticked and 1. An unset value counts as not open. The hint comes only on
    // the way to open.
    const bool wasOpen = activity_->overt.value_or(0) == 1;
    if (anonymityBtn_) anonymityBtn_->setSelected(wasOpen);
    activity_->overt = wasOpen ? 0 : 1;
    if (!wasOpen) showAnonymityHint();
}

void HVUIActivityVoteTableView::showAnonymityHint() {
    // Shown until "以后不再提示" is ticked: no stored choice shows it.
    if (HVSettings::getInstance()->getPrivateSettings(kHideAnonymityHintKey) == "1") return;
    const HintAlert hint("取消匿名投票后，所有成员可以查看各选项的投票人。", {5, {20, 40, 240, 60}, 3, 110}, {});
    hint.notAgainBox->addTarget(
        this,
        [](UIControl& sender) {
            // The tap itself doesn't change the box, so it is flipped here and the new state
            // queued as 1 or 0. Unticking stores 0, which the test above does not match, so the
            // hint shows again next time.
            const bool ticked = !sender.isSelected();
            sender.setSelected(ticked);
            HVSettings::getInstance()->queuePrivateSettings(kHideAnonymityHintKey, ticked ? 1 : 0, tickPutBackOnRefusal(sender, ticked));
        },
        UIControl::touchUpInside);
    hint.alert->show();
}

}  // namespace quenta
