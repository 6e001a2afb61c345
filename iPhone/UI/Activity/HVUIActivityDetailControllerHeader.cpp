// The detail's header (creator bar, figures band, content with its attachment) and option rows.
#include <algorithm>
#include <cstdio>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Protocol/HVPTModelResourceInfo.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"
#include "iPhone/UI/Shared/HVHypertext.h"
#include "iPhone/UI/Shared/HVHypertextView.h"

namespace quenta {

namespace {
using ActivityViews::grey;
using ActivityViews::label;
constexpr double kWidth = 320;
// The band starts one point below this bar, at 62, and ends at 121. getTitleHeight adds that 121
// as a plain number, so it has to follow when these heights change.
constexpr double kCreatorBarHeight = 61;
constexpr double kBandTop = 62;
constexpr double kBandHeight = 59;
constexpr double kMinimumOptionRowHeight = 45;
constexpr double kOptionPicture = 75;
constexpr double kMaxPictureWidth = 300;

// Output longer than 159 characters is cut, not written past the buffer. The values are not
// checked against the pattern, which is why callers cast their 64-bit counts to int for %d.
std::string format(const char* pattern, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

std::string fullCategoryName(int64_t category) {
    switch (category) {
        case HVModelActivity::kVote: return "投票已结束";
        case HVModelActivity::kSignUp: return "活动已结束";
        default: return "通知已结束";
    }
}
}  // namespace

// Table ---------------------------------------------------------------------------------------

int HVUIActivityDetailController::numberOfSections() const {
    // A notice shows no option rows, even when it has options for its receipt. Before the activity
    // is loaded there are two sections, the second of them empty.
    return activity_ && activity_->category == HVModelActivity::kNotice ? 1 : 2;
}

int HVUIActivityDetailController::numberOfRows(int section) const {
    if (section == 0) return 1;
    if (section == 1 && activity_) return static_cast<int>(activity_->options.size());
    return 0;
}

double HVUIActivityDetailController::heightForRow(NSIndexPath indexPath) const {
    // The header row exists before there is an activity, so it takes no height until then.
    if (indexPath.section == 0) return activity_ ? getTitleHeight() : 0;
    return calOptionRowHeight(indexPath.row);
}

double HVUIActivityDetailController::attachmentAllowance() const {
    if (!activity_->resourceId || activity_->resourceId->empty()) return 0;
    // The 60 is the document control's 50 points and a gap of 10.
    if (resourceInfo_ && !CoreUtils::isImageWithMimeType(resourceInfo_->type)) return 60;
    // The picture counts with its present height and the same gap: 160 for the initial 150 points,
    // 210 once it has been resized to 200. Before the control exists the answer is already 160, so
    // creating it does not change the row's height.
    return imgController_ ? imgController_->frame().size.height + 10 : 160;
}

double HVUIActivityDetailController::getTitleHeight() const {
    const double text = hyperContent_ ? hyperContent_->curSize().height : 0;
    // The 26 is 13 points above and 13 below the content, and 121 is where the figures band ends.
    // A text 20 high without attachment gives max(60, 46) + 121 = 181. The band's room is counted
    // even without a band; contentArea then starts higher and fills it.
    return std::max(60.0, text + 26 + attachmentAllowance()) + 121;
}

double HVUIActivityDetailController::calOptionRowHeight(int row) const {
    // The heights are filled by refreshViewData, so a row they do not cover yet gets the minimum.
    if (row < 0 || static_cast<size_t>(row) >= arrRowHeight_.size() || !activity_ ||
        static_cast<size_t>(row) >= activity_->options.size()) {
        return kMinimumOptionRowHeight;
    }
    const auto& option = activity_->options[static_cast<size_t>(row)];
    // A text 20 high gives a row of 49, or 124 with a picture. The picture then stands from 40 to
    // 115, which leaves 9 points below it.
    double height = arrRowHeight_[static_cast<size_t>(row)] + 29;
    if (option->resourceId && !option->resourceId->empty()) height += kOptionPicture;
    return std::max(kMinimumOptionRowHeight, height);
}

std::string HVUIActivityDetailController::countText(const HVModelActivity& activity, size_t option) {
    const int64_t number = activity.options[option]->number.value_or(0);
    switch (activity.category.value_or(0)) {
        case HVModelActivity::kVote: {
            const int32_t people = activity.getRecordPersonCount();
            // A member with several choices counts once: the shares may add up to more than 100.
            const double share = people < 1 ? 0 : static_cast<double>(number) * 100 / people;
            // Two members who both tick the same two options give each of these 2 votes and 100%.
            // With nobody having answered the share is 0, which avoids the division. The doubled
            // percent sign prints one.
            return format("%d票  %.0f%%", static_cast<int>(number), share);
        }
        case HVModelActivity::kSignUp: return format("%d人", static_cast<int>(number));
        default: return "";
    }
}

std::shared_ptr<UITableViewCell> HVUIActivityDetailController::cellForRow(NSIndexPath indexPath) {
    // A new cell is made for each call, so nothing left over from another row has to be cleared.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    if (!activity_) return cell;
    if (indexPath.section == 0) {
        // Rebuilds the header's labels and buttons at each reload, while the attachment's control
        // is kept and moved into the new header.
        cell->contentView()->addSubview(createContentView());
        return cell;
    }
    const auto row = static_cast<size_t>(indexPath.row);
    if (indexPath.section != 1 || row >= activity_->options.size()) return cell;
    const auto& option = activity_->options[row];
    const auto& content = cell->contentView();
    if (isReadOnly_) {
        // A locked row shows its number where the tick box would be, counting from 1.
        content->addSubview(label({20, 16, 25, 14}, std::to_string(row + 1) + ".", UIFont::systemFontOfSize(14), grey(49)));
    } else {
        auto box = ActivityViews::tickBox({10, 8, 32, 32});
        // The tag is how checkbtntouch learns which option the box belongs to.
        box->setTag(static_cast<int>(row));
        // Taking the state from selectedSet_ keeps ticks across reloads and clears the old tick of
        // a single choice.
        box->setSelected(selectedSet_.contains(option->optionID.value_or(0)));
        box->addTarget(this, [this](UIControl& sender) { checkbtntouch(static_cast<UIButton&>(sender)); },
                       UIControl::touchUpInside);
        content->addSubview(box);
    }
    auto text = std::make_shared<HVHypertext>(option->content, kOptionTextWidth);
    text->wrapHypertextWithWidth(kOptionTextWidth);
    auto textView = std::make_shared<HVHypertextView>(Rect{45, 8, kOptionTextWidth, text->curSize().height});
    textView->setOpenScreen(pushingOn(weak_from_this()));
    textView->setHypertext(text);
    content->addSubview(textView);
    auto count = label({200, 19, 80, 12}, countText(*activity_, row), UIFont::systemFontOfSize(11), grey(128));
    count->setTextAlignment(UITextAlignment::right);
    content->addSubview(count);
    if (option->resourceId && !option->resourceId->empty()) {
        auto picture = HVUIImageControl::initWithFrameAndImageType(
            {45, arrRowHeight_[row] + 20, kOptionPicture, kOptionPicture}, 3);
        // imageDelegate_ is made in createContentView, so it is set once the header row has been
        // built.
        picture->setDelegate(imageDelegate_);
        picture->setResourceID(*option->resourceId);
        content->addSubview(picture);
    }
    const auto category = activity_->category.value_or(0);
    // Nearly the conditions of didSelectRow, so the arrow marks rows whose tap can open a list.
    // The count stands in for looking through the records.
    if (!noMyQun_ && (category == HVModelActivity::kSignUp || category == HVModelActivity::kVote) &&
        activity_->overt == 1 && option->number.value_or(0) >= 1) {
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    }
    return cell;
}

// Header --------------------------------------------------------------------------------------

bool HVUIActivityDetailController::isCreator() const {
    return activity_->creatorLoginName == HVSettings::getInstance()->loginMobileNumber();
}

int64_t HVUIActivityDetailController::memberCount() const {
    return HVMessageGroupBuzManager().getMemberCount(activity_->qunId);
}

std::shared_ptr<UIView> HVUIActivityDetailController::createContentView() {
    // Made once and reused, because the picture control outlives a single header and keeps working
    // with it. The callbacks capture a plain this.
    if (!imageDelegate_) {
        imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
        imageDelegate_->imageClick = [this](HVUIImageControl& control) { imageClick(control); };
        imageDelegate_->imageSizeChange = [this](HVUIImageControl& control, Size size) { imageSizeChange(control, size); };
    }
    // The same value heightForRow gives for this row, so the header fills its cell.
    const double height = getTitleHeight();
    auto header = std::make_shared<UIView>(Rect{0, 0, kWidth, height});
    header->setBackgroundColor(grey(235));
    header->addSubview(creatorBar());
    // Built before the content, whose top depends on it: 121 below a band, 62 without one.
    statisticsBand_ = makeStatisticsBand();
    if (statisticsBand_) header->addSubview(statisticsBand_);
    header->addSubview(contentArea(statisticsBand_ ? kBandTop + kBandHeight : kBandTop, height));
    return header;
}

std::shared_ptr<UIView> HVUIActivityDetailController::creatorBar() {
    auto bar = std::make_shared<UIView>(Rect{0, 0, kWidth, kCreatorBarHeight});
    bar->setBackgroundColor(grey(246));
    Text name;
    Text photo;
    // With the group at hand the creator is looked up among its members, otherwise through the
    // personal conversation. If the lookup finds nobody, the name stays empty and the picture gets
    // no resource.
    if (!noMyQun_) {
        if (const auto member = HVMessageGroupBuzManager().getMemberByMobile(activity_->creatorLoginName, activity_->qunId)) {
            name = member->name();
            photo = member->headerResID();
        }
    } else if (const auto conversation = HVUserMessageBuzManager().getPersonalMsgGroupByMobile(activity_->creatorLoginName)) {
        if (const auto contact = conversation->getContact()) {
            const auto creator = HVModelUniversalContacter::initWithContact(contact);
            name = creator->name();
            photo = creator->photoResId();
        }
    }
    auto picture = HVUIImageControl::initWithFrameAndImageType({15, 13, 36, 36}, 3);
    picture->setDelegate(imageDelegate_);
    if (photo && !photo->empty()) picture->setResourceID(*photo);
    bar->addSubview(picture);
    nameLabel_ = label({61, 20, 140, 20}, name.value_or(""), UIFont::boldSystemFontOfSize(16), grey(49));
    bar->addSubview(nameLabel_);
    // The date ends 10 points from the right edge: 320 - 10 - 110 puts its left at 200.
    auto date = label({kWidth - 10 - 110, 20, 110, 13},
                      CoreUtils::getMonthDayStringWithDate(dateFromMillis(activity_->createTime.value_or(0))),
                      UIFont::systemFontOfSize(13), grey(102));
    date->setTextAlignment(UITextAlignment::right);
    bar->addSubview(date);

    // Cleared first, so that the accessors do not return a button or label of the previous header.
    // After a vote has been ended, the button is null and the label takes its place.
    endButton_.reset();
    endedLabel_.reset();
    const auto category = activity_->category.value_or(0);
    // The category test is a range and depends on the numeric order of the constants: one added
    // between these two would get the button as well. A missing status counts as running.
    if (isCreator() && activity_->status.value_or(0) == 0 && category >= HVModelActivity::kSignUp &&
        category <= HVModelActivity::kSurvey) {
        endButton_ = std::make_shared<UIButton>(Rect{kWidth - 10 - 66, kCreatorBarHeight - 3 - 23, 66, 23});
        if (auto image = UIImage::imageNamed("btn_termination_voting")) {
            endButton_->setBackgroundImage(image->stretchableImageWithLeftCapWidth(25, 7), UIControl::normal);
        }
        endButton_->setTitle("终 止", UIControl::normal);
        endButton_->titleLabel()->setFont(UIFont::systemFontOfSize(11));
        endButton_->setTitleColor(grey(49), UIControl::normal);
        endButton_->addTarget(this, [this](UIControl&) { endActivity(); }, UIControl::touchUpInside);
        bar->addSubview(endButton_);
    } else if (activity_->status == 1) {
        // Shown to everybody, the creator included, since an ended activity does not pass the test
        // above.
        endedLabel_ = label({kWidth - 10 - 80, kCreatorBarHeight - 5 - 23, 80, 23}, fullCategoryName(category),
                            UIFont::systemFontOfSize(11), UIColor::rgba(235 / 255.0, 97 / 255.0, 0));
        endedLabel_->setTextAlignment(UITextAlignment::right);
        bar->addSubview(endedLabel_);
    }
    return bar;
}

std::vector<std::string> HVUIActivityDetailController::statisticsLines() const {
    std::vector<std::string> lines;
    for (const auto& line : statisticsLabels_) lines.push_back(line->text());
    return lines;
}

std::shared_ptr<UIButton> HVUIActivityDetailController::makeStatisticsBand() {
    // Cleared before the early return below, so that statisticsLines is empty when there is no
    // band.
    statisticsLabels_.clear();
    const auto category = activity_->category.value_or(0);
    // Counts members and not records; the vote line below shows both numbers.
    const int people = activity_->getRecordPersonCount();
    const int members = static_cast<int>(memberCount());
    const UIFont font = UIFont::systemFontOfSize(13);
    // Without the group the member lists stay closed, with one exception for receipts below.
    bool opensRecords = !noMyQun_;
    if (category == HVModelActivity::kVote) {
        const int limit = static_cast<int>(activity_->voteLimit.value_or(0));
        statisticsLabels_.push_back(label({10, 15, 200, 13},
                                          format(activity_->overt.value_or(0) != 0 ? "投票类型：实名 最多可选%d项"
                                                                                   : "投票类型：匿名 最多可选%d项",
                                                 limit),
                                          font, grey(102)));
        // There is one record for each chosen option, so two members with two choices each give 2
        // participants and 4 votes.
        const int votes = static_cast<int>(activity_->records.size());
        statisticsLabels_.push_back(
            label({10, 31, 250, 13},
                  noMyQun_ ? format("参与成员%d人,投票%d票", people, votes)
                           : format("全部成员%d人,参与成员%d人,投票%d票", members, people, votes),
                  font, grey(102)));
    } else if (category == HVModelActivity::kSignUp && !noMyQun_) {
        statisticsLabels_.push_back(label({10, 22, 250, 13}, format("全部成员%d人,参与成员%d人", members, people), font, grey(102)));
    } else if (isReceiptNotice(*activity_) && isCreator()) {
        statisticsLabels_.push_back(label({10, 22, 250, 13}, format("全部成员%d人,已有%d人回执", members, people), font, grey(102)));
        // The creator can open the list of receipts even when the group is not found.
        opensRecords = true;
    } else {
        // No band for ordinary notices, for receipt notices seen by others than the creator, and
        // for sign-ups whose group is not found.
        return nullptr;
    }
    auto band = std::make_shared<UIButton>(Rect{0, kBandTop, kWidth, kBandHeight});
    band->setBackgroundColor(grey(246));
    for (const auto& line : statisticsLabels_) band->addSubview(line);
    // Arrow and tap handler go together, so a band without the arrow does not react.
    if (opensRecords) {
        auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_in"));
        arrow->setFrame({300, 22, 10, 14});
        band->addSubview(arrow);
        band->addTarget(this, [this](UIControl&) { pushToDetail(); }, UIControl::touchUpInside);
    }
    return band;
}

std::shared_ptr<UIView> HVUIActivityDetailController::contentArea(double top, double bottom) {
    auto area = std::make_shared<UIView>(Rect{0, top, kWidth, std::max(0.0, bottom - top)});
    area->setBackgroundColor(grey(219));
    const Size textSize = hyperContent_ ? hyperContent_->curSize() : Size{};
    auto textView = std::make_shared<HVHypertextView>(Rect{10, 13, textSize.width, textSize.height});
    textView->setOpenScreen(pushingOn(weak_from_this()));
    textView->setHypertext(hyperContent_);
    area->addSubview(textView);
    if (!activity_->resourceId || activity_->resourceId->empty()) return area;
    const std::string& resourceId = *activity_->resourceId;
    // An attachment of still unknown type is taken for a picture, the same assumption
    // attachmentAllowance makes. The two have to agree, or the row's height would not fit its
    // content.
    if (!resourceInfo_ || CoreUtils::isImageWithMimeType(resourceInfo_->type)) {
        // Kept across reloads: a new control would start at 150 points again and lose the size
        // imageSizeChange gave it, and that method itself causes a reload.
        if (!imgController_) {
            imgController_ = HVUIImageControl::initWithFrameAndImageType({10, textSize.height + 23, 150, 150}, 1);
            imgController_->setDelegate(imageDelegate_);
            imgController_->setAutoResize(true);
            imgController_->setResourceID(resourceId);
        }
        // Adding the control here takes it out of the previous header, as a view has one parent at
        // a time.
        area->addSubview(imgController_);
        return area;
    }
    const std::string name = resourceInfo_->fileName.value_or("");
    const std::string size = CoreUtils::getDocFileSizeString(resourceInfo_->size.value_or(0));
    // The document control is also kept; its name, size and resource are written again at each
    // reload.
    if (!fileControl_) {
        fileControl_ = HVUIFileControl::initWithActionFileNameAndSize(HVUIFileControl::kActionOpen, name, size);
        fileControl_->setActions(documentScreenActions(pushingOn(weak_from_this())));
    } else {
        fileControl_->setFileName(name);
        fileControl_->setFileSize(size);
    }
    fileControl_->setResourceId(resourceId);
    fileControl_->setMimeType(resourceInfo_->type.value_or(""));
    fileControl_->updateState();
    // Starts 10 points below the text, which begins at 13. Its 50 points and that gap are the 60
    // of attachmentAllowance.
    fileControl_->setFrame({10, textSize.height + 23, 200, 50});
    area->addSubview(fileControl_);
    return area;
}

// Pictures ------------------------------------------------------------------------------------

void HVUIActivityDetailController::imageSizeChange(HVUIImageControl& control, Size size) {
    // The creator's photo and the option pictures share this delegate but have fixed sizes, so
    // their reports are ignored.
    if (&control != imgController_.get() || size.width <= 0) return;
    // A picture of 600 by 400 is scaled to 300 by 200. One of 200 by 100 keeps its height of 100,
    // in a frame that is still 300 wide.
    const double height = size.width > kMaxPictureWidth ? size.height * kMaxPictureWidth / size.width : size.height;
    const Rect frame = control.frame();
    control.setFrame({frame.origin.x, frame.origin.y, kMaxPictureWidth, height});
    // Needed because the header's height depends on the frame just set and the table asks for it
    // only when reloading.
    tableviewData_->reloadData();
}

void HVUIActivityDetailController::imageClick(HVUIImageControl& control) {
    auto viewer = std::make_shared<RQImageScrollViewController>();
    // The resource comes from the tapped control, so this one handler serves the creator's photo,
    // the attachment and the option pictures.
    viewer->setImgResourceID(control.resourceID());
    presentModalViewController(std::make_shared<UINavigationController>(viewer), true);
}

}  // namespace quenta
