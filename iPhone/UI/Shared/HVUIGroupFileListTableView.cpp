/*
 * Shows how many pictures and documents a group shares and leads to the screen for each. The
 * constructor only wires the table closures and the notification observers; it sends no query, so
 * both counts stay at their initial 0 until queryCountConverGroupMedia or a setter is called, or
 * local media change. A query returns nothing directly: its answer comes back as a kMediaCount
 * notification, which mediaCountResponds stores before reloading the rows. cellFor draws from the
 * stored counts, and didSelect hands the screen it obtains to openScreen_.
 */
#include "iPhone/UI/Shared/HVUIGroupFileListTableView.h"

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/GroupNotificationValues.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr int kMediaMessageType = 1;
}  // namespace

HVUIGroupFileListTableView::HVUIGroupFileListTableView(Rect frame, std::shared_ptr<HVModelMessageGroup> group)
    : UITableView(frame, Style::plain), msgGroup_(std::move(group)) {
    // Row 0 is the pictures and row 1 the documents; cellFor and didSelect both rely on this
    // order, so change all three together.
    source_->numberOfRowsInSection = [](UITableView&, int) { return 2; };
    source_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath path) { return cellFor(table, path.row); };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
        didSelect(path.row);
    };
    setDataSource(source_);
    setTableDelegate(look_);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { mediaCountResponds(notification); }, QunManager::kMediaCount);
    // All three kinds of local change ask for both counts again, since the handler does not look
    // at which one arrived.
    for (const char* change : {HVMediaLibraryBuzManager::kMediaHistory, HVMediaLibraryBuzManager::kMediaNew,
                               HVMediaLibraryBuzManager::kDocumentDelete})
        HVNotificationCenter::addObserver(
            this, [this](const Notification&) { queryCountConverGroupMedia(3); }, change);
}

// The observers capture a bare this, so they must be gone before the object is, or a later
// notification would call into a destroyed table.
HVUIGroupFileListTableView::~HVUIGroupFileListTableView() { HVNotificationCenter::removeObserver(this); }

void HVUIGroupFileListTableView::queryCountConverGroupMedia(int32_t) {
    if (!msgGroup_) return;
    const std::string dialog = msgGroup_->converDialogID.value_or("");
    QunManager manager;
    manager.queryCountConverGroupMedia(dialog, kMediaMessageType, kImageType);
    manager.queryCountConverGroupMedia(dialog, kMediaMessageType, kDocType);
}

void HVUIGroupFileListTableView::mediaCountResponds(const Notification& notification) {
    const auto& info = notification.userInfo();
    // The notification reaches every table observing it, so an answer is matched to this group by
    // its dialog ID.
    if (!msgGroup_ || GroupNotificationValues::text(info, "dialogID") != msgGroup_->converDialogID) return;
    // A refused count says nothing of how many there are.
    const auto outcome = Outcome::from(info);
    if (!outcome || !outcome->succeeded()) return;
    const auto count = static_cast<int32_t>(GroupNotificationValues::integer(info, "count").value_or(0));
    // Each answer updates one count: "doc" goes to docCount_, and any other type lands in
    // picCount_.
    if (GroupNotificationValues::text(info, "attachmentType") == std::string(kDocType))
        docCount_ = count;
    else
        picCount_ = count;
    reloadData();
}

std::shared_ptr<UITableViewCell> HVUIGroupFileListTableView::cellFor(UITableView& table, int row) {
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    }
    // A reused cell still carries the labels and icon of its last use. The loop runs over a copy
    // of the subview list because removeFromSuperview changes the original.
    for (const auto& view : std::vector(cell->contentView()->subviews())) view->removeFromSuperview();
    const bool photos = row == 0;
    auto title = std::make_shared<UILabel>(Rect{50, 0, 100, 62});
    title->setFont(UIFont::boldSystemFontOfSize(19));
    title->setBackgroundColor(std::nullopt);
    title->setTextColor(UIColor::rgba(49 / 255.0, 49 / 255.0, 49 / 255.0));
    title->setText(photos ? "照片" : "文档");
    cell->contentView()->addSubview(title);
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(photos ? "ic_list_photo" : "ic_list_fold"));
    icon->setFrame(Rect{18, 23, 21, 17});
    cell->contentView()->addSubview(icon);
    auto count = std::make_shared<UILabel>(Rect{200, 0, 100, 62});
    count->setFont(UIFont::systemFontOfSize(12));
    count->setBackgroundColor(std::nullopt);
    // Dividing by 3.0 gives a grey of about 0.67; the integer division 2 / 3 would give 0, which
    // is black.
    count->setTextColor(UIColor::rgba(2 / 3.0, 2 / 3.0, 2 / 3.0));
    count->setTextAlignment(UITextAlignment::right);
    count->setText(photos ? std::to_string(picCount_) + "张" : std::to_string(docCount_) + "个");
    cell->contentView()->addSubview(count);
    return cell;
}

void HVUIGroupFileListTableView::didSelect(int row) {
    std::shared_ptr<UIViewController> opened;
    if (row == 1) {
        opened = ScreenNavigation::current().groupDocuments(msgGroup_, msgGroup_ && msgGroup_->selfIsManager);
    } else if (row == 0) {
        opened = ScreenNavigation::current().groupAlbum(msgGroup_);
    }
    // Without a handler set through setOpenScreen a tap opens nothing, and the new screen is
    // simply released.
    if (opened && openScreen_) openScreen_(std::move(opened));
}

}  // namespace quenta
