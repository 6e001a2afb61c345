/*
 * Builds the form that edits a contact or the user's own card, and keeps its rows in step with the
 * data below them. loadView picks the mode, makes the fields, fills them from card_ and stacks the
 * tables in one scroll view. The way rows live in two parallel arrays, textFieldDataArray_ for the
 * models and contacterCellArray_ for the cells: the same section and row in both mean the same
 * way, and an empty last row waits for typing. Code that changes the rows must change both arrays,
 * renumber the cells and lay the form out again.
 */
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"

#include "Core/Model/HVModelContacterFilterWays.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/ScreenUtils.h"
#include "Core/Utils/UnicodeText.h"
#include "Core/Utils/Utils.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/ContacterCommSelectViewController.h"
#include "iPhone/UI/Contacts/UITableCellContacter.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

namespace {
constexpr double kUpdateRowHeight = 44;
// The block heights are fixed, whatever the tables inside them measure; layoutViews stacks the
// form with them.
constexpr double kHeadBlockHeight = 155;
constexpr double kDefaultBlockHeight = 65;
constexpr double kMoreInfoBlockHeight = 260;
constexpr double kBottomRoom = 10;
// Captions are centred in their label, so the leading spaces push the visible text to the right.
constexpr const char* kCaptionIndent = "         ";
const UIColor kCaptionColour = HVMoreTable::rgb(56, 84, 135);

bool isBlank(const std::string& text) { return FilterUtils::isWhiteSpaceString(text); }

std::shared_ptr<UIView> greyLine(double x) {
    auto line = std::make_shared<UIView>(Rect{x, 0, 1, kUpdateRowHeight});
    line->setBackgroundColor(UIColor::rgba(0.5, 0.5, 0.5));
    line->setAlpha(0.3);
    return line;
}
}  // namespace

// Passes the text fields' editing events on to the screen. The pointer back is raw because the
// screen owns this delegate, and an owning pointer would make a cycle that keeps both alive. The
// constructor sets it before a field can get the delegate.
struct ContacterUpdateViewController::FieldDelegate : UITextFieldDelegate {
    ContacterUpdateViewController* screen = nullptr;

    bool textFieldShouldBeginEditing(UITextField& field) override {
        return field.tag() != kTagSex && field.tag() != kTagBirthday;
    }
    void textFieldDidBeginEditing(UITextField& field) override {
        // This is a range test on tag numbers, so renumbering the tags changes which fields
        // scroll. The content grows first, because a field near the bottom may need the extra room
        // to be scrolled up.
        if (field.tag() >= kTagSex && field.tag() <= kTagRemark) {
            screen->autoScrollContentSize();
            screen->autoScrollViewWithTextField(field);
        }
    }
    bool textFieldShouldEndEditing(UITextField& field) override {
        // Trimmed before it is measured, so spaces at the ends do not count towards the limit. A
        // false answer keeps the editing in this field.
        field.setText(UnicodeText::trimmed(field.text()));
        return screen->isOverTextFiledNumber(field);
    }
    void textFieldDidEndEditing(UITextField&) override {
        // The content shrinks only once the keyboard is gone, so moving from one field to another
        // keeps the extra room.
        screen->resetScrollView();
        screen->resetScrollContentSize();
    }
    bool textFieldShouldReturn(UITextField& field) override {
        field.resignFirstResponder();
        return true;
    }
};

// The type codes of the four sections, in the same order as commTypeNames: labelPicked uses one
// index for both lists. In section 0, index 5 is "其它" with code 99. The e-mail section has four
// names for the single code 199. A section outside the range throws, because of at().
const std::vector<int64_t>& ContacterUpdateViewController::commTypes(int section) {
    static const std::array<std::vector<int64_t>, kSectionCount> types = {
        std::vector<int64_t>{1, 2, 3, 4, 5, 99}, std::vector<int64_t>{199, 199, 199, 199},
        std::vector<int64_t>{201, 202, 203, 204, 205, 206, 299}, std::vector<int64_t>{301, 302, 303, 304, 305, 399}};
    return types.at(section);
}

const std::vector<std::string>& ContacterUpdateViewController::commTypeNames(int section) {
    static const std::array<std::vector<std::string>, kSectionCount> names = {
        std::vector<std::string>{"手机", "固定电话", "家庭电话", "办公电话", "传真", "其它"},
        std::vector<std::string>{"邮箱", "邮箱(家庭)", "邮箱(办公)", "邮箱(其它)"},
        std::vector<std::string>{"QQ", "MSN", "淘宝旺旺", "Skype", "Gtalk", "Yahoo Messenger", "其它IM"},
        std::vector<std::string>{"新浪微博", "人人网", "开心网", "腾讯微博", "搜狐微博", "其它社区"}};
    return names.at(section);
}

int ContacterUpdateViewController::limitOfTag(int tag) {
    // The position in this list is the field's tag, so the order must follow the tag constants.
    // Tag 2 gives 256; a tag outside the list, such as -1 or 11, gives 1000.
    static constexpr std::array<int, 11> limits = {32, 64, 256, 256, 1000, 1000, 256, 2048, 32, 128, 128};
    return tag >= 0 && tag < static_cast<int>(limits.size()) ? limits[tag] : 1000;
}

ContacterUpdateViewController::ContacterUpdateViewController()
    : fieldDelegate_(std::make_shared<FieldDelegate>()), imageDelegate_(std::make_shared<HVUIImageControlDelegate>()) {
    // Both delegates point back at this screen and are wired here, before loadView gives them to
    // the fields and the head picture.
    fieldDelegate_->screen = this;
    imageDelegate_->imageClick = [this](HVUIImageControl&) { imageClick(); };
}

ContacterUpdateViewController::~ContacterUpdateViewController() {
    // The notification centre and the pending timer are both tied to this object; left in place,
    // they could call a screen that no longer exists.
    HVNotificationCenter::removeObserver(this);
    if (savePending_) RunLoop::main().cancel(saveAnswerTimer_);
}

// Building ------------------------------------------------------------------------------------

void ContacterUpdateViewController::loadView() {
    UIViewController::loadView();
    const UIColor background = HVMoreTable::rgb(205, 213, 222);
    view()->setBackgroundColor(background);
    scrollView_ = std::make_shared<UIScrollView>(view()->bounds());
    scrollView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setBackgroundColor(background);
    view()->addSubview(scrollView_);

    saveBarItem_ = std::make_shared<UIBarButtonItem>("保存", UIBarButtonItem::Style::plain, [this] { saveContacter(); });
    navigationItem().setRightBarButtonItem(saveBarItem_);
    // The mode depends on what was set before the view loads. A given contact is updated. With
    // neither a contact nor the own card, an empty contact is made and saving stays off until
    // something is entered. The own card gets its update flag in loadCard.
    if (contacterData_) {
        isUpdateContact_ = true;
    } else if (!isMySelfCard_) {
        contacterData_ = std::make_shared<HVModelContact>();
        saveBarItem_->setEnabled(false);
    }
    setTitle(isMySelfCard_ ? kOwnCardTitle : isStoredContact() ? kEditTitle : kNewTitle);
    navigationItem().setLeftBarButtonItem(
        std::make_shared<UIBarButtonItem>("取消", UIBarButtonItem::Style::plain, [this] { cancleAction(); }));

    contacterHeader_ = HVUIImageControl::initWithFrameAndImageType(Rect{15, 10, 72, 72}, HVUIImageControl::kHeadType);
    contacterHeader_->setDelegate(imageDelegate_);
    // The order matters from here on: loadCard writes into the fields and makes the way cells, the
    // head picture needs card_, and the tables have to exist before layoutViews can measure them.
    buildFields();
    loadCard();
    const Text photo = card_ ? card_->photoResId() : std::nullopt;
    if (photo && !photo->empty()) contacterHeader_->setResourceID(*photo);
    buildTables();
    layoutViews();
    // The content height without keyboard room. The scroll methods compare with it to tell whether
    // the room has been added.
    baseContentHeight_ = scrollView_->contentSize().height;

    checkTextFieldCanSave("");
    // Comes after the first layout, because adding a row lays the form out again and works from
    // baseContentHeight_.
    if (!initContactWayMobile_.empty()) addMobileNumberToContacter(initContactWayMobile_);
    const Size size = view()->bounds().size;
    // Added after the scroll view, so it lies on top of the form; the four flexible margins keep
    // it centred when the view changes size.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{size.width / 2 - 60, size.height / 2 - 60, 120, 120});
    waitingView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                      UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    waitingView_->setProgressHidden(true);
    view()->addSubview(waitingView_);
    observeNotifications();
}

void ContacterUpdateViewController::viewWillAppear(bool animated) {
    HVImagePickerController::viewWillAppear(animated);
    setSelectedImg(nullptr);
}

std::shared_ptr<UITextField> ContacterUpdateViewController::makeField(int tag, const char* placeholder) {
    auto field = std::make_shared<UITextField>(Rect{0, 0, 190, 30});
    field->setTag(tag);
    field->placeholder = placeholder;
    field->font = UIFont::systemFontOfSize(15);
    field->autocorrectionType = UITextField::AutocorrectionType::no;
    field->autocapitalizationType = UITextField::AutocapitalizationType::none;
    field->returnKeyType = UITextField::ReturnKeyType::done;
    field->setDelegate(fieldDelegate_);
    return field;
}

// The fields whose text counts for the save button and whose changes are listened to. School and
// grade are not among them, so endEditing handles those two itself. The pointers are null until
// buildFields has run.
std::vector<std::shared_ptr<UITextField>> ContacterUpdateViewController::observedFields() const {
    return {nameField_, companyField_, positionField_, addressField_, remarkField_};
}

void ContacterUpdateViewController::buildFields() {
    nameField_ = makeField(kTagName, "姓名");
    companyField_ = makeField(kTagCompany, "公司");
    positionField_ = makeField(kTagPosition, "职位");
    addressField_ = makeField(kTagAddress, "地址");
    remarkField_ = makeField(kTagRemark, "备注");
    schoolField_ = makeField(kTagSchool, "学校");
    gradeField_ = makeField(kTagGrade, "年级");
    for (const auto& field : observedFields()) {
        field->addTarget(this, [this](UIControl&) { checkTextFieldCanSave(""); }, UIControl::editingChanged);
    }
    const auto label = [](int tag) {
        auto made = std::make_shared<UILabel>(Rect{0, 0, 190, 30});
        made->setTag(tag);
        made->setFont(UIFont::systemFontOfSize(16));
        made->setBackgroundColor(std::nullopt);
        return made;
    };
    sexLabel_ = label(kTagSex);
    birthdayLabel_ = label(kTagBirthday);
}

// Afterwards card_ is not null and each section has at least its empty row; popBirthdayPickView
// relies on the first, the row methods on the second. The own card and a contact's inActivedCard
// both go through copyWithWays, and the form then works on what that returns.
void ContacterUpdateViewController::loadCard() {
    if (isMySelfCard_) {
        isUpdateContact_ = true;
        card_ = mySelfCard_ ? copyWithWays(mySelfCard_) : nullptr;
    } else if (contacterData_ && contacterData_->inActivedCard()) {
        card_ = copyWithWays(contacterData_->inActivedCard());
    }
    // A new contact, or an own card that is missing, starts with one empty row in each section. A
    // card that was found is kept even so; only a missing one is replaced by a new card.
    if (!card_ || !isUpdateContact_) {
        for (int section = 0; section < kSectionCount; ++section) appendEmptyRow(section);
        if (!card_) card_ = std::make_shared<HVModelContactCard>();
        return;
    }
    nameField_->setText(card_->alias().value_or(""));
    companyField_->setText(card_->company().value_or(""));
    positionField_->setText(card_->position().value_or(""));
    sexTag_ = card_->sex();
    if (card_->birthday()) birthdayTag_ = CoreUtils::getDateFormatWithLong(*card_->birthday());
    static const std::array<const char*, 3> sexes = {"保密", "男", "女"};
    // The stored number is the index: 1 shows "男". A missing number or one outside 0 to 2 leaves
    // the label empty.
    if (sexTag_ && *sexTag_ >= 0 && *sexTag_ < 3) sexLabel_->setText(sexes[*sexTag_]);
    birthdayLabel_->setText(birthdayTag_ ? Utils::getStringWithNormalDate(*birthdayTag_) : "");
    schoolField_->setText(card_->school().value_or(""));
    gradeField_->setText(card_->grade().value_or(""));
    addressField_->setText(card_->district().value_or(""));
    remarkField_->setText(card_->remark().value_or(""));

    // Only the own card gives the filter the login number; for another person's card the filter is
    // made without one.
    HVModelContacterFilterWays filter(isMySelfCard_ ? Text(HVSettings::getInstance()->loginMobileNumber()) : Text{});
    if (isMySelfCard_) filter.filterCardComms(card_);
    else filter.filterInactivedCardComms(card_);
    // This order is the section order of commTypes and commTypeNames: mobile, e-mail, IM, social.
    // Swapping two would offer the wrong labels for a row. The other and default ways are held
    // apart and get no row in these sections.
    textFieldDataArray_ = {filter.mobileCommArray(), filter.emailCommArray(), filter.imCommArray(), filter.scCommArray()};
    otherCommArray_ = filter.otherCommArray();
    defaultCommArray_ = filter.defaultCommArray();
    for (int section = 0; section < kSectionCount; ++section) {
        for (const auto& way : textFieldDataArray_[section]) {
            contacterCellArray_[section].push_back(cellContacterCellByTextFieldData(way));
        }
        appendEmptyRow(section);
    }
}

// Adds the model and its cell together and then renumbers the cells. The table is not told, so a
// caller working on a visible form has to follow with reLayoutViews. The argument of initWithType
// is the section number, not one of the codes in commTypes.
void ContacterUpdateViewController::appendEmptyRow(int section) {
    auto way = HVModelContactWay::initWithType(section);
    textFieldDataArray_[section].push_back(way);
    contacterCellArray_[section].push_back(cellContacterCellByTextFieldData(way));
    filterContacterCellArray();
}

std::shared_ptr<UITableCellContacter> ContacterUpdateViewController::cellContacterCellByTextFieldData(
    const std::shared_ptr<HVModelContactWay>& way) {
    auto cell = std::make_shared<UITableCellContacter>();
    // The cast from shared_from_this needs the screen to be owned by a shared_ptr, so rows cannot
    // be made in the constructor.
    cell->setUpdateViewController(std::static_pointer_cast<ContacterUpdateViewController>(shared_from_this()));
    cell->ctLabel()->setText(way->name().value_or(""));
    const auto& field = cell->ctTextField();
    field->setText(way->value().value_or(""));
    if (way->isMobile()) {
        field->setTag(UITableCellContacter::kTagMobile);
        field->keyboardType = UITextField::KeyboardType::numberPad;
    } else {
        field->keyboardType = UITextField::KeyboardType::emailAddress;
        // The type can be missing, so it is tested before it is read; a way without one gets the
        // tag for other ways.
        const bool email = way->type() && HVModelContacterFilterWays::isEmail(*way->type());
        field->setTag(email ? UITableCellContacter::kTagEmail : UITableCellContacter::kTagOther);
    }
    // Only these four codes bring a hint. A way of type 2, for example, or one without a type,
    // shows none.
    switch (way->type().value_or(0)) {
        case 1: field->placeholder = "电话"; break;
        case 199: field->placeholder = "电子邮件"; break;
        case 201: field->placeholder = "号码／账号"; break;
        case 301: field->placeholder = "地址"; break;
        default: break;
    }
    // On the cell, not its content: the line stays at its place while the editing controls move
    // the content right, and so stands between the control and the label.
    cell->addSubview(greyLine(78));
    return cell;
}

// Gives the cells their section and row again. changeSection and updateSectionText find the model
// through these numbers, so they must be renewed after each insertion or removal: when row 1 is
// deleted, the old row 2 has to become 1, or its typing would go into the wrong way.
void ContacterUpdateViewController::filterContacterCellArray() {
    for (int section = 0; section < kSectionCount; ++section) {
        const auto& cells = contacterCellArray_[section];
        for (size_t row = 0; row < cells.size(); ++row) {
            cells[row]->setTableCellSection(section);
            cells[row]->setTableCellIndex(static_cast<int>(row));
        }
    }
}

void ContacterUpdateViewController::buildTables() {
    // A table starts with height 0 and does not scroll by itself. layoutViews later makes it as
    // tall as its content, which leaves the scrolling to the outer scroll view.
    const auto table = [this](double x, double width) {
        auto made = std::make_shared<UITableView>(Rect{x, 0, width, 0}, UITableView::Style::grouped);
        made->setBackgroundColor(std::nullopt);
        made->setBackgroundView(std::make_shared<UIView>());
        made->setScrollEnabled(false);
        made->setRowHeight(kUpdateRowHeight);
        return made;
    };
    nameSource_->numberOfRowsInSection = [](UITableView&, int) { return 3; };
    nameSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return nameCell(indexPath); };
    nameTable_ = table(100, 220);
    nameTable_->setDataSource(nameSource_);
    headBlock_ = std::make_shared<UIView>(Rect{0, 0, 320, kHeadBlockHeight});
    headBlock_->addSubview(contacterHeader_);
    headBlock_->addSubview(nameTable_);
    scrollView_->addSubview(headBlock_);

    // Only the own card has this block. Otherwise defaultTable_ and defaultBlock_ stay null, and
    // layoutViews tests for that.
    if (isMySelfCard_) {
        defaultSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
        defaultSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath) {
            auto detail = std::make_shared<UILabel>(Rect{0, 0, 190, 30});
            detail->setBackgroundColor(std::nullopt);
            detail->setFont(UIFont::systemFontOfSize(15));
            // Only the first default way is shown; with none the row stays without a number.
            if (!defaultCommArray_.empty()) detail->setText(" " + defaultCommArray_.front()->value().value_or(""));
            return captionCell("手机", detail);
        };
        defaultTable_ = table(30, 290);
        defaultTable_->setDataSource(defaultSource_);
        defaultBlock_ = std::make_shared<UIView>(Rect{0, 0, 320, kDefaultBlockHeight});
        defaultBlock_->addSubview(defaultTable_);
        scrollView_->addSubview(defaultBlock_);
    }

    waysSource_->numberOfSectionsInTableView = [](UITableView&) { return kSectionCount; };
    waysSource_->numberOfRowsInSection = [this](UITableView&, int section) {
        return static_cast<int>(contacterCellArray_.at(section).size());
    };
    waysSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) {
        // Hands out the kept cells instead of making new ones, so the typed text survives a
        // reload.
        return std::static_pointer_cast<UITableViewCell>(contacterCellArray_.at(indexPath.section).at(indexPath.row));
    };
    waysSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath indexPath) {
        if (style == UITableViewCell::EditingStyle::remove) deleteWayRow(indexPath);
    };
    // In a grouped UIKit table a footer height of 0 means the default height, so 0.1 is what
    // nearly closes the gap between the sections.
    waysDelegate_->heightForFooterInSection = [](UITableView&, int section) { return section < 3 ? 0.1 : 10.0; };
    waysDelegate_->viewForFooterInSection = [](UITableView&, int) { return std::make_shared<UIView>(); };
    waysDelegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { waysRowSelected(indexPath); };
    waysTable_ = table(0, 320);
    waysTable_->setDataSource(waysSource_);
    waysTable_->setTableDelegate(waysDelegate_);
    // Every way row shows its delete control; a tap on a row still picks its label.
    waysTable_->allowsSelectionDuringEditing = true;
    waysTable_->setEditing(true, true);
    scrollView_->addSubview(waysTable_);

    moreInfoSource_->numberOfSectionsInTableView = [](UITableView&) { return 2; };
    moreInfoSource_->numberOfRowsInSection = [](UITableView&, int section) { return section == 0 ? 2 : 3; };
    moreInfoSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) {
        return moreInfoCell(indexPath);
    };
    moreInfoDelegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) {
        // Must match moreInfoCell, which puts the birthday in section 1, row 1. The other rows
        // hold text fields and need no action on a tap.
        if (indexPath.section == 1 && indexPath.row == 1) popBirthdayPickView();
    };
    moreInfoTable_ = table(30, 290);
    moreInfoTable_->setDataSource(moreInfoSource_);
    moreInfoTable_->setTableDelegate(moreInfoDelegate_);
    moreInfoBlock_ = std::make_shared<UIView>(Rect{0, 0, 320, kMoreInfoBlockHeight});
    moreInfoBlock_->addSubview(moreInfoTable_);
    scrollView_->addSubview(moreInfoBlock_);

    // Without both conditions delTable_ stays null, and the layout passes over it.
    if (isStoredContact() && !canEditContact_) {
        delSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
        delSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath) { return deleteCell(); };
        delDelegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath) { delContacter(); };
        delTable_ = table(0, 320);
        delTable_->setDataSource(delSource_);
        delTable_->setTableDelegate(delDelegate_);
        scrollView_->addSubview(delTable_);
    }
}

std::shared_ptr<UITableViewCell> ContacterUpdateViewController::nameCell(NSIndexPath indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    // The row number picks the field. The fields are made once in buildFields, and each new cell
    // takes the same object over, so text outlives a reload although the cell does not.
    const std::array<std::shared_ptr<UITextField>, 3> fields = {nameField_, companyField_, positionField_};
    const auto& field = fields.at(indexPath.row);
    field->setFrame(Rect{10, 7, 190, 30});
    cell->contentView()->addSubview(field);
    return cell;
}

std::shared_ptr<UITableViewCell> ContacterUpdateViewController::captionCell(const std::string& caption,
                                                                            const std::shared_ptr<UIView>& content) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value2, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    auto label = HVMoreTable::label(Rect{0, 0, 80, kUpdateRowHeight}, caption, UIFont::boldSystemFontOfSize(13), kCaptionColour);
    label->setTextAlignment(UITextAlignment::center);
    cell->contentView()->addSubview(label);
    cell->contentView()->addSubview(greyLine(90));
    const Rect frame = content->frame();
    // The content keeps its own size and is centred in the row: a height of 30 gives y = (44 - 30)
    // / 2 = 7.
    content->setFrame(Rect{96, (kUpdateRowHeight - frame.size.height) / 2, frame.size.width, frame.size.height});
    cell->contentView()->addSubview(content);
    return cell;
}

std::shared_ptr<UITableViewCell> ContacterUpdateViewController::moreInfoCell(NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        return indexPath.row == 0 ? captionCell(std::string(kCaptionIndent) + "学校", schoolField_)
                                  : captionCell(std::string(kCaptionIndent) + "年级", gradeField_);
    }
    switch (indexPath.row) {
        case 0: return captionCell(std::string(kCaptionIndent) + "地址", addressField_);
        case 1: return captionCell(std::string(kCaptionIndent) + "生日", birthdayLabel_);
        default: return captionCell(std::string(kCaptionIndent) + "备注", remarkField_);
    }
}

std::shared_ptr<UITableViewCell> ContacterUpdateViewController::deleteCell() {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    auto background = std::make_shared<UIImageView>(Rect{0, 1, 300, 42});
    // The caps keep the left 20 and top 10 points of the picture unstretched when it is drawn 300
    // wide.
    background->setImage(UIImage::imageNamed("bottomButton_delete.png")->stretchableImageWithLeftCapWidth(20, 10));
    cell->setBackgroundView(background);
    cell->textLabel()->setText("删除名片");
    cell->textLabel()->setTextColor(UIColor::white(1));
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    cell->textLabel()->setTextAlignment(UITextAlignment::center);
    cell->textLabel()->setBackgroundColor(std::nullopt);
    return cell;
}

// Rows ------------------------------------------------------------------------------------------

bool ContacterUpdateViewController::checkTextFieldCanSave(const std::string& changingText) {
    // A server-backed contact can be saved even when its texts have been cleared. In the other
    // cases at least one text must be more than white space.
    bool canSave = !isMySelfCard_ && isUpdateContact_ && contacterData_ && contacterData_->activedCard() &&
                   contacterData_->activedCard()->isServerBacked();
    // changingText is one more text to look at, for a caller whose new text is not in a field yet.
    std::vector<std::string> texts = {changingText, birthdayLabel_->text(), sexLabel_->text()};
    for (const auto& field : observedFields()) texts.push_back(field->text());
    for (const auto& cells : contacterCellArray_) {
        for (const auto& cell : cells) texts.push_back(cell->ctTextField()->text());
    }
    for (const auto& text : texts) canSave = canSave || !isBlank(text);
    saveBarItem_->setEnabled(canSave);
    return canSave;
}

// Takes a cell's typed text into its model and remembers where the typing happened. Only the last
// row grows a new one: with rows 0 to 2, the first character in row 2 adds row 3, and the next
// character finds row 2 no longer last and returns early.
void ContacterUpdateViewController::changeSection(UITableCellContacter& cell) {
    isBeginChanged_ = true;
    const int section = cell.tableCellSection();
    const int row = cell.tableCellIndex();
    focusTextFieldSection_ = section;
    focusTextFieldRowIndex_ = row;
    auto& ways = textFieldDataArray_.at(section);
    if (row < 0 || row >= static_cast<int>(ways.size())) return;
    ways[row]->setValue(cell.ctTextField()->text());
    if (row + 1 < static_cast<int>(ways.size())) return;
    // The empty last row was typed into: it grows a new one, and the keyboard stays in this row.
    appendEmptyRow(section);
    reLayoutViews();
    // The layout reloads the table, which can take the focus from the field, so it is claimed back
    // if it was lost.
    if (!cell.ctTextField()->isFirstResponder()) cell.ctTextField()->becomeFirstResponder();
}

// Copies the text only. Unlike changeSection, it adds no row and leaves the remembered section and
// row alone.
void ContacterUpdateViewController::updateSectionText(UITableCellContacter& cell) {
    auto& ways = textFieldDataArray_.at(cell.tableCellSection());
    const int row = cell.tableCellIndex();
    if (row >= 0 && row < static_cast<int>(ways.size())) ways[row]->setValue(cell.ctTextField()->text());
}

void ContacterUpdateViewController::deleteWayRow(NSIndexPath indexPath) {
    auto& ways = textFieldDataArray_.at(indexPath.section);
    auto& cells = contacterCellArray_.at(indexPath.section);
    // Checking one array is enough, because both have the same length.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(cells.size())) return;
    ways.erase(ways.begin() + indexPath.row);
    cells.erase(cells.begin() + indexPath.row);
    // Every section keeps an empty last row to type a new way into.
    if (ways.empty() || !isBlank(ways.back()->value().value_or(""))) appendEmptyRow(indexPath.section);
    // appendEmptyRow renumbers too, but it does not run on each deletion.
    filterContacterCellArray();
    reLayoutViews();
    checkTextFieldCanSave("");
}

void ContacterUpdateViewController::waysRowSelected(NSIndexPath indexPath) {
    const int section = indexPath.section;
    if (section == 1) return;  // e-mail rows keep the label they came with
    const int row = indexPath.row;
    auto picker = std::make_shared<ContacterCommSelectViewController>(commTypeNames(section));
    // Held weakly, so the picker neither keeps the form alive nor calls into one that is gone.
    // Section and row are captured as numbers, and labelPicked checks the row again when the
    // answer comes.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    picker->setSelectedIndexObserver([weak, section, row](int index) {
        if (auto self = std::static_pointer_cast<ContacterUpdateViewController>(weak.lock()))
            self->labelPicked(section, row, index);
    });
    picker->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void ContacterUpdateViewController::labelPicked(int section, int row, int index) {
    const auto& ways = textFieldDataArray_.at(section);
    if (row < 0 || row >= static_cast<int>(ways.size()) || index < 0 ||
        index >= static_cast<int>(commTypes(section).size()))
        return;
    // Name, code and visible label change together, or the row would show one label and hold
    // another. Index 1 in section 0 gives "固定电话" with code 2.
    ways[row]->setName(commTypeNames(section)[index]);
    ways[row]->setType(commTypes(section)[index]);
    contacterCellArray_[section][row]->ctLabel()->setText(commTypeNames(section)[index]);
    reLayoutViews();
}

// Puts the number in place of the last row, normally the empty one, and adds a new empty row
// behind it: a list of one number and the empty row becomes old number, new number, empty row. The
// section is the one remembered in focusTextFieldSection_.
void ContacterUpdateViewController::addMobileNumberToContacter(const std::string& mobile) {
    const int section = focusTextFieldSection_;
    auto way = HVModelContactWay::initWithType(0);
    way->setValue(mobile);
    auto& ways = textFieldDataArray_.at(section);
    auto& cells = contacterCellArray_.at(section);
    if (ways.empty()) {
        ways.push_back(way);
        cells.push_back(cellContacterCellByTextFieldData(way));
    } else {
        ways.back() = way;
        // A cell reads its way only when it is made, so the new way needs a new cell.
        cells.back() = cellContacterCellByTextFieldData(way);
    }
    appendEmptyRow(section);
    reLayoutViews();
    checkTextFieldCanSave("");
}

// Birthday ----------------------------------------------------------------------------------------

void ContacterUpdateViewController::popBirthdayPickView() {
    // Shares ownership with the screen while pointing at its delegate part.
    std::shared_ptr<UIActionSheetDelegate> delegate(shared_from_this(), this);
    auto sheet = std::make_shared<UIActionSheet>(std::string(12, '\n'), delegate, "取消", std::nullopt,
                                                 std::vector<std::string>{"确定", "清除"});
    sheet->setTag(kBirthdaySheetTag);
    // The picker stands on top of the sheet's buttons.
    birthdayPicker_ = std::make_shared<UIDatePicker>(Rect{0, -UIDatePicker::kSize.height, 320, UIDatePicker::kSize.height});
    birthdayPicker_->setTag(102);
    if (card_->birthday()) birthdayPicker_->setDate(CoreUtils::getDateFormatWithLong(*card_->birthday()));
    // Set second, so a date already in the form wins over the one in the card. With neither, the
    // picker keeps the date it starts with.
    if (birthdayTag_) birthdayPicker_->setDate(*birthdayTag_);
    sheet->addSubview(birthdayPicker_);
    sheet->showInView(view());
}

// Index 0 is "确定" and takes the picker's date, 1 is "清除"; another index, such as that of
// cancelling, leaves the birthday as it was. The picker is let go in each case, and the next
// opening makes a new one.
void ContacterUpdateViewController::birthdaySheetAnswered(int32_t index) {
    if (index == 0 && birthdayPicker_) {
        birthdayTag_ = birthdayPicker_->date();
        birthdayCleared_ = false;
        birthdayLabel_->setText(Utils::getStringWithNormalDate(*birthdayTag_));
    } else if (index == 1) {
        birthdayTag_.reset();
        // An empty birthdayTag_ alone cannot tell a birthday that was cleared from one that was
        // never set.
        birthdayCleared_ = true;
        birthdayLabel_->setText("");
        card_->setBirthday(std::nullopt);
    }
    birthdayPicker_ = nullptr;
}

void ContacterUpdateViewController::clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) {
    resetScrollView();
    // Both sheets answer to this one method, so the tag decides what an index means: 0 accepts a
    // date in one sheet and confirms the deletion in the other.
    if (sheet.tag() == kBirthdaySheetTag) {
        sheet.dismissWithClickedButtonIndex(index, true);
        birthdaySheetAnswered(index);
    } else if (sheet.tag() == kDeleteSheetTag) {
        sheet.dismissWithClickedButtonIndex(index, true);
        if (index == 0) deleteConfirmed();
    }
}

// Limits and layout -----------------------------------------------------------------------------

bool ContacterUpdateViewController::isOverTextFiledNumber(UITextField& field) {
    // True means that the text fits, which is the answer textFieldShouldEndEditing passes on;
    // false comes after the alert has been raised.
    const int limit = limitOfTag(field.tag());
    if (!FilterUtils::overInputLength(field.text(), limit)) return true;
    ModalAlert::say("输入的字符串过长\n不能超过" + std::to_string(limit) + "个字符");
    return false;
}

// The reload and the layout come first, because the content size follows the current rows only
// after them. Measuring therefore has a side effect: the table asks its source for the cells
// again.
double ContacterUpdateViewController::getHeightOfTableView(UITableView& table) {
    table.reloadData();
    table.layoutIfNeeded();
    return table.contentSize().height;
}

// Stacks the blocks from the top, with y as the running lower edge. For a contact whose ways table
// measures 400 and which has no delete row, the ways start at 155, the further details at 555 and
// end at 815, and the content height is 825.
void ContacterUpdateViewController::layoutViews() {
    double y = 0;
    const auto place = [&](const std::shared_ptr<UIView>& block, double height) {
        // A block that this mode does not have takes no space.
        if (!block) return;
        block->setFrame(Rect{block->frame().origin.x, y, block->frame().size.width, height});
        y += height;
    };
    nameTable_->setFrame(Rect{100, 0, 220, getHeightOfTableView(*nameTable_)});
    place(headBlock_, kHeadBlockHeight);
    if (defaultTable_) {
        defaultTable_->setFrame(Rect{30, 0, 290, getHeightOfTableView(*defaultTable_)});
        place(defaultBlock_, kDefaultBlockHeight);
    }
    place(waysTable_, getHeightOfTableView(*waysTable_));
    moreInfoTable_->setFrame(Rect{30, 0, 290, getHeightOfTableView(*moreInfoTable_)});
    place(moreInfoBlock_, kMoreInfoBlockHeight);
    if (delTable_) place(delTable_, getHeightOfTableView(*delTable_));
    scrollView_->setContentSize(Size{view()->bounds().size.width, y + kBottomRoom});
    // Each table shows all its rows at once: its cells are laid out at its new height.
    for (const auto& table : {nameTable_, defaultTable_, waysTable_, moreInfoTable_, delTable_}) {
        if (table) table->layoutIfNeeded();
    }
}

void ContacterUpdateViewController::reLayoutViews() {
    // Keyboard room is measured before the layout resets the content size, and put back
    // afterwards. If a new row raises the base from 825 to 869 while the keyboard is up, the room
    // is added to 869; without this the content would shrink under the row being typed into.
    const double room = scrollView_->contentSize().height - baseContentHeight_;
    layoutViews();
    baseContentHeight_ = scrollView_->contentSize().height;
    if (room > 0) scrollView_->setContentSize(Size{scrollView_->contentSize().width, baseContentHeight_ + room});
}

void ContacterUpdateViewController::autoScrollContentSize() {
    // The room is added only when it is not there yet, so going from field to field does not pile
    // it up.
    if (scrollView_->contentSize().height == baseContentHeight_) {
        scrollView_->setContentSize(Size{scrollView_->contentSize().width, baseContentHeight_ + kKeyboardRoom});
    }
}

void ContacterUpdateViewController::resetScrollContentSize() {
    // While the keyboard is visible the room stays, as another field may have taken over the
    // editing.
    if (!ScreenUtils::isKeyboardVisible() && scrollView_->contentSize().height != baseContentHeight_) {
        scrollView_->setContentSize(Size{scrollView_->contentSize().width, baseContentHeight_});
    }
}

void ContacterUpdateViewController::autoScrollView(UITableCellContacter& cell) {
    const auto path = waysTable_->indexPathForCell(cell);
    if (!path) return;
    // The row's top within the table plus the table's top in the scroll view, less 160 so that the
    // row stops below the upper edge: 300 + 155 - 160 scrolls to 295. It scrolls only downwards,
    // so a row further up does not pull the form back.
    const double target = waysTable_->rectForRowAtIndexPath(*path).minY() + waysTable_->frame().minY() - 160;
    if (target > 0 && target > scrollView_->contentOffset().y) scrollView_->setContentOffset(Point{0, target}, true);
}

void ContacterUpdateViewController::autoScrollViewWithTextField(UITextField& field) {
    const auto top = field.convertRectToView(field.bounds(), scrollView_.get());
    // No result means that the field's place in the scroll view could not be found, and the form
    // stays where it is.
    if (!top) return;
    const double target = top->minY() - 120;
    // Unlike autoScrollView, this also moves back up and does so without animation; a field within
    // 120 points of the top causes no scrolling.
    if (target > 0) scrollView_->setContentOffset(Point{0, target}, false);
}

void ContacterUpdateViewController::resetScrollView() {
    const Rect frame = scrollView_->frame();
    // Moves the scroll view back to the top of the screen and leaves its size and scroll position
    // alone.
    if (frame.origin.y != 0) scrollView_->setFrame(Rect{frame.origin.x, 0, frame.size.width, frame.size.height});
}

void ContacterUpdateViewController::textFieldResignFirstResponder() {
    for (const auto& field : observedFields()) {
        if (field->isFirstResponder()) field->resignFirstResponder();
    }
}

// Reaches further than textFieldResignFirstResponder: school, grade and the way rows are covered
// too. Giving up the focus runs the delegate's checks, so a field with too long a text raises the
// alert and can keep the focus.
void ContacterUpdateViewController::endEditing() {
    textFieldResignFirstResponder();
    for (const auto& field : {schoolField_, gradeField_}) {
        if (field->isFirstResponder()) field->resignFirstResponder();
    }
    for (const auto& cells : contacterCellArray_) {
        for (const auto& cell : cells) {
            if (cell->ctTextField()->isFirstResponder()) cell->ctTextField()->resignFirstResponder();
        }
    }
}

void ContacterUpdateViewController::cancleAction() {
    // The screen pops whatever the field answers, so a text over the limit can raise its alert but
    // does not hold the form open. Nothing is saved on this path.
    textFieldResignFirstResponder();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
