/*
 * Builds a menu table whose first section lists advertisements and whose other sections hold one
 * fixed entry each. tableData_ names the sections in order and adInfoList_ fills the first; row
 * counts, cells and taps are all looked up through these two. The stored ads are loaded in
 * loadView, and the answer to the query sent in viewDidLoad replaces them. viewDidLoad must come
 * before viewWillAppear, which uses the request it creates and sets up the sections. A tap pushes
 * the screen that ScreenNavigation supplies.
 */
#include "iPhone/UI/More/HVUISystemMessage.h"

#include <future>

#include "Core/Business/HVAdInfoDataManager.h"
#include "Core/Business/Request/HVQueryAdInfosRequest.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVMoreTable.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr int kAdImageType = 4;

// Builds a new cell for each call instead of dequeuing one, so nothing from another row can be
// left in it.
std::shared_ptr<UITableViewCell> cellHolding(std::shared_ptr<UIView> content) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    cell->contentView()->addSubview(content);
    return cell;
}
}  // namespace

HVUISystemMessage::HVUISystemMessage() {
    setTitle("个人中心");
    // tableData_ is empty until viewWillAppear, so before that the table has no sections.
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(tableData_.size()); };
    dataSource_->numberOfRowsInSection = [this](UITableView&, int section) { return rowsInSection(section); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return cellForRow(indexPath); };
    tableDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return kRowHeight; };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        didSelectRow(table, indexPath);
    };
}

HVUISystemMessage::~HVUISystemMessage() {
    if (adInfoReq_) adInfoReq_->setDelegate(nullptr);
}

void HVUISystemMessage::loadView() {
    // Read before the table is made, so the stored ads can be shown without waiting for the
    // service.
    adInfoList_ = HVAdInfoDataManager().getAllAds();
    UIViewController::loadView();
    const Size size = view()->bounds().size;
    sysMessageTableView_ =
        std::make_shared<UITableView>(Rect{0, 0, size.width, size.height}, UITableView::Style::plain);
    sysMessageTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    sysMessageTableView_->setDataSource(dataSource_);
    sysMessageTableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(sysMessageTableView_);
    setTitle("个人中心");
    sysMessageTableView_->setTableHeaderView(HVMoreTable::overflowHeader(200));
}

void HVUISystemMessage::viewDidLoad() {
    adInfoDelegate_ = std::make_shared<HVQueryAdInfosDelegate>();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // The strong pointer taken here lasts for the whole call, so the controller stays alive while
    // onQueryAdInfosResponse waits for the main thread.
    adInfoDelegate_->onQueryAdInfosResponse = [weak](const std::vector<std::shared_ptr<HVModelAdInfo>>& ads) {
        if (auto self = std::static_pointer_cast<HVUISystemMessage>(weak.lock())) self->onQueryAdInfosResponse(ads);
    };
    adInfoReq_ = std::make_shared<HVQueryAdInfosRequest>();
    adInfoReq_->setDelegate(adInfoDelegate_);
    adInfoReq_->queryAdInfos();
}

void HVUISystemMessage::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // An empty list is asked for again at each appearance; once there are ads, coming back to the
    // page sends no further query.
    if (adInfoList_.empty()) adInfoReq_->queryAdInfos();
    // Assigned anew rather than appended to, because this runs at every appearance and the
    // conference section would otherwise pile up. The result is four sections, or five with audio
    // conferences enabled.
    tableData_ = {kSectionAds, kSectionFrequent, kSectionDocuments, kSectionFavorites};
    if (HVSettings::isVersionFunctionEnable(HVSettings::kFunctionAudioConference))
        tableData_.push_back(kSectionConferences);
    sysMessageTableView_->reloadData();
}

// May be called on any thread, but the list and table are changed on the main one. The main thread
// needs its own branch: waiting there for a block posted to its own loop would never end.
void HVUISystemMessage::onQueryAdInfosResponse(const std::vector<std::shared_ptr<HVModelAdInfo>>& ads) {
    if (RunLoop::isMainThread()) {
        refreshTableview(ads);
        return;
    }
    std::promise<void> shown;
    RunLoop::main().post([&] {
        refreshTableview(ads);
        shown.set_value();
    });
    // The posted block refers to ads and shown on this stack, so the method must not return before
    // the block has run. The caller must hold no lock that the main thread may need meanwhile.
    shown.get_future().wait();
}

// The new list replaces the old one whole, so an empty answer removes the ads on display.
void HVUISystemMessage::refreshTableview(const std::vector<std::shared_ptr<HVModelAdInfo>>& ads) {
    adInfoList_ = ads;
    sysMessageTableView_->reloadData();
}

// The text values are escaped so that a "&" or "=" inside one cannot split the query. An ad with
// ID 7 gives "?adId=7&loginName=..." and one without an ID gives 0; without a session the last
// parameter stays empty.
std::string HVUISystemMessage::adPageURL(const HVModelAdInfo& ad) {
    const auto settings = HVSettings::getInstance();
    return "http://" + HVSettings::webHost() + kAdPath + "?adId=" + std::to_string(ad.adID.value_or(0)) +
           "&loginName=" + PercentEscapes::escapeQueryValue(settings->loginMobileNumber()) +
           "&clientNativeId=" + PercentEscapes::escapeQueryValue(CoreUtils::getClientNativeId()) +
           "&sessionId=" + PercentEscapes::escapeQueryValue(SessionManager::getInstance()->currentSessionId().value_or(""));
}

// With three ads the sections have 3, 1, 1 and 1 rows. A section outside tableData_ has none.
int HVUISystemMessage::rowsInSection(int section) const {
    if (section < 0 || section >= static_cast<int>(tableData_.size())) return 0;
    return tableData_[section] == kSectionAds ? static_cast<int>(adInfoList_.size()) : 1;
}

std::shared_ptr<UITableViewCell> HVUISystemMessage::cellForRow(NSIndexPath indexPath) {
    switch (tableData_.at(indexPath.section)) {
        case kSectionAds:
            return adCell(*adInfoList_.at(indexPath.row));
        case kSectionFrequent:
            return fixedCell("qnOComUsage.png", "常用联系人");
        case kSectionDocuments:
            return fixedCell("qnOFile.png", "我的文档");
        case kSectionFavorites:
            return fixedCell("qnONews.png", "存档消息");
        // Stands for the conference section, the only other kind viewWillAppear adds. A new kind
        // needs a case here and in didSelectRow, or it would show and open as conferences.
        default:
            return fixedCell("qnOTel.png", "电话会议");
    }
}

// Each field of an ad may be missing: without a photo ID the picture gets no resource, and a
// missing title, content or time leaves its label blank.
std::shared_ptr<UITableViewCell> HVUISystemMessage::adCell(const HVModelAdInfo& ad) {
    auto content = std::make_shared<UIView>(Rect{0, 0, 320, 62});
    auto picture = HVUIImageControl::initWithFrameAndImageType(Rect{9, 7, 48, 48}, kAdImageType);
    if (ad.photoResId) picture->setResourceID(*ad.photoResId);
    content->addSubview(picture);
    content->addSubview(HVMoreTable::label(Rect{67, 13, 150, 18}, ad.title.value_or(""), UIFont::systemFontOfSize(17),
                                           HVMoreTable::rgb(49, 49, 49)));
    const std::string date =
        ad.createTime ? CoreUtils::getMonthDayStringWithDateEx(CoreUtils::getDateFormatWithLong(*ad.createTime)) : "";
    // Ends at 310 and is aligned right, which keeps dates of any length 10 short of the 320 edge.
    auto dateLabel =
        HVMoreTable::label(Rect{200, 13, 110, 12}, date, UIFont::systemFontOfSize(11), HVMoreTable::rgb(178, 178, 178));
    dateLabel->setTextAlignment(UITextAlignment::right);
    content->addSubview(dateLabel);
    content->addSubview(HVMoreTable::label(Rect{67, 36, 260, 15}, ad.content.value_or(""), UIFont::systemFontOfSize(14),
                                           HVMoreTable::rgb(128, 128, 128)));
    return cellHolding(content);
}

std::shared_ptr<UITableViewCell> HVUISystemMessage::fixedCell(const char* icon, const char* text) {
    auto content = std::make_shared<UIView>(Rect{0, 0, 320, 62});
    auto iconView = std::make_shared<UIImageView>(Rect{15, 10, 48, 48});
    iconView->setImage(UIImage::imageNamed(icon));
    content->addSubview(iconView);
    // Starts at 83: the icon's left edge at 15, its width of 48 and a gap of 20.
    content->addSubview(HVMoreTable::label(Rect{83, 25, 150, 18}, text, UIFont::boldSystemFontOfSize(18),
                                           HVMoreTable::rgb(51, 51, 51)));
    return cellHolding(content);
}

// The switch only chooses the next screen; the steps shared by all kinds follow it. Both lookups
// use at(), which throws on an index outside the list instead of reading past it.
void HVUISystemMessage::didSelectRow(UITableView& table, NSIndexPath indexPath) {
    std::shared_ptr<UIViewController> shown;
    switch (tableData_.at(indexPath.section)) {
        case kSectionAds: {
            const auto& ad = *adInfoList_.at(indexPath.row);
            shown = ScreenNavigation::current().webPage(ad.title.value_or(""), adPageURL(ad));
            break;
        }
        case kSectionFrequent:
            shown = ScreenNavigation::current().keptMembers();
            break;
        case kSectionDocuments:
            shown = ScreenNavigation::current().myDocuments();
            break;
        case kSectionFavorites:
            shown = ScreenNavigation::current().favorites();
            break;
        default:
            shown = ScreenNavigation::current().conferenceList(ConferenceListKind::own, GroupId());
            break;
    }
    if (!shown) return;
    // Set before the push, since the navigation controller goes by it when the screen comes in.
    shown->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(shown, true);
    // Clears the highlight, so the row is not still marked when the user comes back.
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace quenta
