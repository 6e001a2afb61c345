/*
 * Shows the alert settings as a grouped table: switches for sound and vibration, and a read-only
 * line telling whether push notifications are on. The callbacks are set in the constructor and
 * attached to the table in viewDidLoad, which also fills tableData_, the rows they all read. A
 * flipped switch is written to the settings at once, its tag choosing the key. Cells take their
 * state from the settings, so a reload is enough to bring the screen up to date.
 */
#include "iPhone/UI/More/HVMessageSettings.h"

#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"

namespace quenta {

namespace {
// cellForRow picks a row's control by these IDs and not by position, so the order of rows can
// change without touching it.
constexpr int kSoundRow = 1;
constexpr int kShakeRow = 2;
constexpr int kNotificationRow = 3;
// Only a starting height; footerNote replaces it with the fitted one.
constexpr double kFooterHeight = 50;
constexpr const char* kSettingsFooterText =
    "如果你要关闭和开启Quenta的新消息通知，请在IPHONE的设置-》通知功能中，找到Quenta应用程序进行更改.";

// Answers null for a tag that belongs to neither switch; EnableSwitchPressed then stores nothing.
const char* keyOfSwitchTag(int tag) {
    if (tag == HVMessageSettings::kSoundSwitchTag) return HVSettings::kSoundEnable;
    if (tag == HVMessageSettings::kShakeSwitchTag) return HVSettings::kShakeEnable;
    return nullptr;
}
}  // namespace

HVMessageSettings::HVMessageSettings() {
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(tableData_.size()); };
    dataSource_->numberOfRowsInSection = [this](UITableView&, int section) {
        return section < static_cast<int>(tableData_.size()) ? static_cast<int>(tableData_[section].size()) : 0;
    };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return cellForRow(indexPath); };
    // The footer belongs to section 1, the notification row's, by position; moving that section
    // means changing this test and the one in footerView.
    tableDelegate_->heightForFooterInSection = [](UITableView&, int section) {
        return section == 1 ? footerNote()->frame().size.height : 0.0;
    };
    tableDelegate_->viewForFooterInSection = [this](UITableView&, int section) { return footerView(section); };
}

void HVMessageSettings::viewDidLoad() {
    setTitle("提醒设置");
    detailTableView_ = HVMoreTable::makeGroupedTable(Rect{0, 0, 320, view()->frame().size.height});
    detailTableView_->setDataSource(dataSource_);
    detailTableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(detailTableView_);
    // Filled before the reload, since the callbacks answer from it: two sections, with two rows
    // and one.
    tableData_ = {{{kSoundRow, "声音提示"}, {kShakeRow, "震动提示"}}, {{kNotificationRow, "接收新消息通知"}}};
    detailTableView_->reloadData();
}

void HVMessageSettings::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Reads the settings again on every appearance, so a value changed while the screen was away
    // shows on return.
    if (detailTableView_) detailTableView_->reloadData();
}

void HVMessageSettings::viewDidUnload() {
    UIViewController::viewDidUnload();
    detailTableView_ = nullptr;
    // With no rows left the data source reports zero sections until viewDidLoad fills the table
    // again.
    tableData_.clear();
}

void HVMessageSettings::EnableSwitchPressed(UISwitch& sender) {
    if (const char* key = keyOfSwitchTag(sender.tag())) HVSettings::setGlobalSwitch(key, sender.isOn());
}

std::shared_ptr<UITableViewCell> HVMessageSettings::cellForRow(NSIndexPath indexPath) {
    // at() throws on an index outside the table instead of reading past its end.
    const HVMoreRow& row = tableData_.at(indexPath.section).at(indexPath.row);
    auto cell = HVMoreTable::plainCell(row, 14);
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    if (row.ID == kSoundRow || row.ID == kShakeRow) {
        auto toggle = std::make_shared<UISwitch>(Rect{200, 9, 94, 27});
        // The tag has to be set before the next line, which looks up the settings key through it.
        toggle->setTag(row.ID == kSoundRow ? kSoundSwitchTag : kShakeSwitchTag);
        toggle->setOn(HVSettings::globalSwitch(keyOfSwitchTag(toggle->tag())));
        toggle->addTarget(
            this, [this](UIControl& sender) { EnableSwitchPressed(static_cast<UISwitch&>(sender)); },
            UIControl::valueChanged);
        cell->contentView()->addSubview(toggle);
    } else if (row.ID == kNotificationRow) {
        auto state = std::make_shared<UILabel>(Rect{240, 9, 70, 27});
        state->setFont(UIFont::boldSystemFontOfSize(14));
        state->setBackgroundColor(std::nullopt);
        state->setTag(kNotificationLabelTag);
        state->setText(HVSettings::globalSwitch(HVSettings::kPushNotificationEnable) ? "已开启" : "未开启");
        cell->contentView()->addSubview(state);
    }
    return cell;
}

// Builds a new label on each call. The height callback and footerView both measure such a label,
// so the space reserved and the view placed in it agree.
std::shared_ptr<UILabel> HVMessageSettings::footerNote() {
    auto note = std::make_shared<UILabel>(Rect{10, 0, 300, kFooterHeight});
    note->setNumberOfLines(3);
    note->setFont(UIFont::systemFontOfSize(12));
    note->setBackgroundColor(std::nullopt);
    note->setText(kSettingsFooterText);
    // All three lines show: the footer grows where the fonts' lines need more than its height.
    note->setFrame(Rect{10, 0, 300, HVMoreTable::fittingHeight(*note)});
    return note;
}

std::shared_ptr<UIView> HVMessageSettings::footerView(int section) {
    if (section != 1) return nullptr;
    auto note = footerNote();
    auto footer = std::make_shared<UIView>(Rect{0, 0, 320, note->frame().size.height});
    footer->addSubview(note);
    return footer;
}

}  // namespace quenta
