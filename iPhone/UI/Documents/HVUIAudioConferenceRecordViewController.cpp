/*
 * Shows the call records of one conference and keeps them current through a chain of queries and
 * notifications. Each appearance asks for the conference by id, its answer starts the record
 * query, and the records come in by notification, which replaces the list, refills the labels and
 * reloads the table. Update, list and event notifications join the same chain at the record query.
 * Two requests are held: one with a delegate for the conference, and one without for the records.
 * The views are made in viewDidLoad, so nothing that fills labels may run before it.
 */
#include "iPhone/UI/Documents/HVUIAudioConferenceRecordViewController.h"

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Documents/ConferenceLooks.h"
#include "iPhone/UI/Shared/NotificationFields.h"

namespace quenta {

namespace {
using Request = HVAudioConferenceRequest;
using Buz = HVAudioConferenceBuzManager;
constexpr double kConferenceRowHeight = 45;
constexpr double kRecordHeaderHeight = 90;
constexpr UIColor kBlue{0, 0, 1, 1};

std::shared_ptr<UILabel> recordLabel(Rect frame, double fontSize, UIColor color = UIColor::white(0)) {
    auto made = std::make_shared<UILabel>(frame);
    made->setFont(UIFont::systemFontOfSize(fontSize));
    made->setTextColor(color);
    made->setBackgroundColor(UIColor::white(0, 0));
    return made;
}

// One call record: the name, the number and the minutes taken part. Its labels are made once and
// filled for each record it shows, so the table takes it back from its pool.
class RecordCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ConferenceRecord";

    // The columns are fixed: name from 20 to 100, number from 110 to 210, minutes from 220 to 320.
    // A long name therefore can't move the number beside it.
    RecordCell()
        : UITableViewCell(Style::defaultStyle, kReuseIdentifier),
          name_(recordLabel({20, 0, 80, kConferenceRowHeight}, 14, kBlue)),
          phone_(recordLabel({110, 0, 100, kConferenceRowHeight}, 14, kBlue)),
          minutes_(recordLabel({220, 0, 100, kConferenceRowHeight}, 14, kBlue)) {
        setSelectionStyle(SelectionStyle::none);
        for (const auto& part : {name_, phone_, minutes_}) contentView()->addSubview(part);
    }

    // A missing record leaves the row blank.
    void showRecord(const HVModelAudioConferenceRecord* record) {
        // Hidden is set both ways, because a pooled cell that last stood for a missing record must
        // show its labels again for a real one.
        for (const auto& part : {name_, phone_, minutes_}) part->setHidden(!record);
        if (!record) return;
        name_->setText(record->name.value_or(""));
        phone_->setText(record->phoneNumber.value_or(""));
        minutes_->setText("与会时间" + std::to_string(record->durationMinute.value_or(0)) + "分");
    }

private:
    std::shared_ptr<UILabel> name_;
    std::shared_ptr<UILabel> phone_;
    std::shared_ptr<UILabel> minutes_;
};
}  // namespace

HVUIAudioConferenceRecordViewController::HVUIAudioConferenceRecordViewController() = default;

// The observers capture a bare this, so they have to be removed before the object goes. The
// request is tested because it exists only once the view has loaded.
HVUIAudioConferenceRecordViewController::~HVUIAudioConferenceRecordViewController() {
    HVNotificationCenter::removeObserver(this);
    if (conRequest_) conRequest_->setDelegate(nullptr);
}

void HVUIAudioConferenceRecordViewController::viewDidLoad() {
    // The callbacks below are kept by objects this screen owns. A strong pointer in them would
    // make a cycle, and the screen would never be destroyed.
    std::weak_ptr<HVUIAudioConferenceRecordViewController> weak =
        std::static_pointer_cast<HVUIAudioConferenceRecordViewController>(shared_from_this());
    // Records already held by the manager fill the list first, so the table can have rows before
    // the service answers.
    if (conference_) recordList_ = Buz::getConferenceRecordListbyConId(conference_->conId);
    const Size size = view()->bounds().size;
    tableView_ = std::make_shared<UITableView>(Rect{{0, 0}, size});
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setRowHeight(kConferenceRowHeight);
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    source_->numberOfRowsInSection = [weak](UITableView&, int) {
        const auto screen = weak.lock();
        return screen ? static_cast<int>(screen->recordList_.size()) : 0;
    };
    // at() throws for a row past the end, so the table must be reloaded whenever recordList_
    // changes its length.
    source_->cellForRowAtIndexPath = [weak](UITableView&, NSIndexPath path) {
        const auto screen = weak.lock();
        return screen ? screen->recordCell(screen->recordList_.at(static_cast<size_t>(path.row))) : nullptr;
    };
    look_->heightForHeaderInSection = [](UITableView&, int) { return 30.0; };
    look_->viewForHeaderInSection = [](UITableView&, int) -> std::shared_ptr<UIView> {
        auto header = std::make_shared<UIView>(Rect{0, 0, 320, 30});
        auto title = recordLabel({20, 0, 280, 30}, 16);
        title->setText("参会名单：");
        header->addSubview(title);
        return header;
    };
    tableView_->setDataSource(source_);
    tableView_->setTableDelegate(look_);
    view()->addSubview(tableView_);

    headerView_ = std::make_shared<UIView>(Rect{0, 0, size.width, kRecordHeaderHeight});
    titleLabel_ = recordLabel({20, 15, size.width - 40, 30}, 16);
    timeLabel_ = recordLabel({20, 45, size.width - 40, 30}, 16);
    headerView_->addSubview(titleLabel_);
    headerView_->addSubview(timeLabel_);
    footerView_ = std::make_shared<UIView>(Rect{0, 0, size.width, kRecordHeaderHeight});
    statusLabel_ = recordLabel({20, 15, size.width - 40, 30}, 16);
    amountLabel_ = recordLabel({20, 45, size.width - 40, 30}, 16);
    footerView_->addSubview(statusLabel_);
    footerView_->addSubview(amountLabel_);
    controlItem_ = std::make_shared<UIBarButtonItem>("", UIBarButtonItem::Style::plain, [weak] {
        if (const auto screen = weak.lock()) screen->goToControlPanel();
    });
    controlItem_->setImage(UIImage::imageNamed("btn_qnHome.png"));
    // With a conference set, this call uses the table, the four labels, the header, the footer and
    // the bar item, so it comes after all of them are made.
    refreshConference();

    conRequest_ = std::make_shared<Request>();
    conDelegate_ = std::make_shared<HVRequestDelegate>();
    // Only the answer to a query by id leads on to the record query. Answers of other request
    // types are dropped here.
    conDelegate_->onRequestResponse = [weak](HVRequest& done) {
        const auto screen = weak.lock();
        if (screen && static_cast<Request&>(done).requestType() == Request::kQueryById) screen->queryRecords();
    };
    conRequest_->setDelegate(conDelegate_);
    request_ = std::make_shared<Request>();

    HVNotificationCenter::addObserver(
        this,
        [this](const Notification& notification) {
            // An update brings a whole conference. One with another id is ignored; a match
            // replaces the object held, and the labels follow once its records arrive.
            const auto conference = notificationField<std::shared_ptr<HVModelAudioConference>>(notification, "conference");
            if (!conference || !*conference || !conference_ || (*conference)->conId != conference_->conId) return;
            conference_ = *conference;
            queryRecords();
        },
        Request::kUpdate);
    // The content of a list update isn't looked at, so each one rereads the shown conference.
    HVNotificationCenter::addObserver(this, [this](const Notification&) { reread(); }, Request::kListUpdate);
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification& notification) {
            // An event is used only for its id. Without one, or with that of another conference,
            // nothing is reread.
            const auto conId = notificationField<int64_t>(notification, "conId");
            if (conference_ && conId && conference_->conId == *conId) reread();
        },
        Request::kEvent);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { refreshConferenceRecord(n); },
                                      Request::kRecordUpdate);
}

void HVUIAudioConferenceRecordViewController::viewWillAppear(bool) {
    if (conRequest_ && conference_ && conference_->conId) conRequest_->queryAudioConferenceById(*conference_->conId);
}

// request_ is used without a test, because the calls come from callbacks that viewDidLoad sets up.
// A conference without an id has nothing to ask for.
void HVUIAudioConferenceRecordViewController::queryRecords() {
    if (conference_ && conference_->conId) request_->queryAudioConferenceRecordList(*conference_->conId);
}

// Takes the stored copy if there is one and otherwise keeps the object at hand. The records are
// asked for in both cases.
void HVUIAudioConferenceRecordViewController::reread() {
    if (!conference_) return;
    if (auto stored = Buz::getConferenceById(conference_->conId)) conference_ = std::move(stored);
    queryRecords();
}

// Both a matching id and a record list are needed. An empty list is accepted and clears the rows.
// The list is replaced before the labels are filled, because the totals are summed from it, and
// the reload then brings the table in line with the new row count.
void HVUIAudioConferenceRecordViewController::refreshConferenceRecord(const Notification& notification) {
    const auto conId = notificationField<int64_t>(notification, "conId");
    const auto records = notificationField<std::vector<Record>>(notification, "recordList");
    if (!conference_ || !conId || conference_->conId != *conId || !records) return;
    recordList_ = *records;
    refreshConference();
    tableView_->reloadData();
}

void HVUIAudioConferenceRecordViewController::refreshConference() {
    if (!conference_) return;
    const Date start = dateFromMillis(conference_->startTime.value_or(0));
    titleLabel_->setText("会议主题：" + conference_->title.value_or(""));
    timeLabel_->setText("会议时间：" + CoreUtils::getStringWithNormalDate(start) + " " + CoreUtils::getTimeStringWithDate(start));
    // An unknown or missing status leaves the status label with the text it had.
    switch (conference_->status.value_or(-1)) {
    case ConferenceLooks::kNotStarted:
        statusLabel_->setText("会议未开始");
        break;
    case ConferenceLooks::kRunning:
        statusLabel_->setText("会议尚在进行");
        break;
    case ConferenceLooks::kEnded:
        statusLabel_->setText("会议已结束");
        break;
    case ConferenceLooks::kPaused:
        statusLabel_->setText("会议暂停中");
        break;
    default:
        break;
    }
    amountLabel_->setText("计时时长：" + std::to_string(getTotalDuration()) + "分钟，扣费" +
                          std::to_string(getTotalAmount()) + "群币");
    // This point is reached only with a conference, so a screen without one shows neither header
    // nor footer nor the bar button.
    tableView_->setTableHeaderView(headerView_);
    tableView_->setTableFooterView(footerView_);
    // Only an ended conference takes the button away. A paused one, or one without a status, keeps
    // it.
    navigationItem().setRightBarButtonItem(conference_->status.value_or(-1) == ConferenceLooks::kEnded ? nullptr
                                                                                                        : controlItem_);
}

// Sums the records held now. A missing record or duration counts as 0, so durations of 12, none
// and 30 give 42.
int HVUIAudioConferenceRecordViewController::getTotalDuration() const {
    int total = 0;
    for (const auto& record : recordList_) total += static_cast<int>(record ? record->durationMinute.value_or(0) : 0);
    return total;
}

// Works like getTotalDuration on the amounts, so both totals come from the same list and change
// together when it is replaced.
int HVUIAudioConferenceRecordViewController::getTotalAmount() const {
    int total = 0;
    for (const auto& record : recordList_) total += static_cast<int>(record ? record->amount.value_or(0) : 0);
    return total;
}

void HVUIAudioConferenceRecordViewController::goToControlPanel() {
    if (const auto navigation = navigationController()) ConferenceLooks::pushControlPanel(*navigation, conference_);
}

std::shared_ptr<UITableViewCell> HVUIAudioConferenceRecordViewController::recordCell(const Record& record) {
    // The cast is unchecked. It holds because this table's cells are all made here as RecordCell
    // under that one name. An empty pool gives null, and a new cell is made.
    auto cell = std::static_pointer_cast<RecordCell>(tableView_->dequeueReusableCellWithIdentifier(RecordCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<RecordCell>();
    cell->showRecord(record.get());
    return cell;
}

}  // namespace quenta
