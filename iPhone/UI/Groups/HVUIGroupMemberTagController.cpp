/*
 * Edits a member's data inside a group and sends the change to the service. viewDidLoad picks the
 * visible rows from the user's rights, but builds a field for every value that a save writes back.
 * Visible rows come first in rows_, so section number, row index and field tag are the same
 * number, and shownCount_ marks where the hidden ones begin. saveMemberTag copies the stored
 * member, fills in the field texts and starts a request, whose answer arrives in onSaved or
 * onSaveFailed.
 */
#include "iPhone/UI/Groups/HVUIGroupMemberTagController.h"

#include <any>
#include <charconv>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVModifyConverGroupMemberRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewDelegate.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"

namespace quenta {

namespace {
constexpr double kTagWaitingSide = 120;

// The sort number typed: its integer value, 0 when empty or not a number.
int64_t sequenceOf(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" gives 12, while "12a" stops early and gives 0. Empty
    // text, a leading plus or space, and a value too large for 64 bits also give 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

HVUIGroupMemberTagController::HVUIGroupMemberTagController() = default;

HVUIGroupMemberTagController::~HVUIGroupMemberTagController() {
    HVNotificationCenter::removeObserver(this);
    // The request may outlive the screen, so it is detached from the delegate first.
    if (request_) request_->setDelegate(nullptr);
    if (waitingView_) waitingView_->removeFromSuperview();
}

std::shared_ptr<HVUIGroupMemberTagController> HVUIGroupMemberTagController::self() {
    return std::static_pointer_cast<HVUIGroupMemberTagController>(shared_from_this());
}

std::shared_ptr<UITextField> HVUIGroupMemberTagController::makeField(int tag, const std::string& title,
                                                                     const std::optional<std::string>& text) {
    auto field = std::make_shared<UITextField>(Rect{110, 12, 190, 25});
    field->font = UIFont::boldSystemFontOfSize(15);
    field->returnKeyType = UITextField::ReturnKeyType::done;
    field->placeholder = title;
    field->setBackgroundColor(std::nullopt);
    // The tag is the row index that textFieldDidBeginEditing later uses as a section number; -1
    // marks a field without a row.
    field->setTag(tag);
    field->setText(text.value_or(""));
    field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
    return field;
}

void HVUIGroupMemberTagController::viewDidLoad() {
    setTitle(kTitle);
    // An empty member stands in when none was set, so the code below can read it without null
    // checks.
    if (!member_) member_ = std::make_shared<HVModelMessageGroupMember>();
    const bool editingSelf = member_->loginName().value_or("") == HVSettings::getInstance()->loginMobileNumber();
    // The rights are those of the member's own group.
    const auto group = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(member_->groupID());
    // A group that cannot be found gives no manager rights, which leaves just the
    // self-introduction row.
    const bool manager = group && group->selfIsManager;

    std::vector<std::pair<std::string, std::string>> titles;
    // Three outcomes: a non-manager gets the sign row, a manager editing someone else gets title
    // and sequence, and a manager editing the own entry gets all three.
    if (!manager || editingSelf) titles.emplace_back(kSignRow, "");
    if (manager) {
        titles.emplace_back(kTitleRow, kTitleFooter);
        titles.emplace_back(kSequenceRow, kSequenceFooter);
    }
    // Must be taken before the hidden titles are appended, since it counts the visible rows: 1, 2
    // or 3.
    shownCount_ = titles.size();
    for (const char* hidden : {"显示名", "单位", "职务", "邮箱", "电话", "传真", "地址"}) titles.emplace_back(hidden, "");

    // A sequence of 0 is shown as an empty field, and sequenceOf turns empty text back into 0, so
    // an unset number survives a save unchanged.
    const std::string sequence = member_->sequence().value_or(0) != 0 ? std::to_string(*member_->sequence()) : "";
    for (size_t index = 0; index < titles.size(); ++index) {
        const auto& [title, footer] = titles[index];
        const int tag = static_cast<int>(index);
        std::shared_ptr<UITextField> field;
        // Each field is stored twice, in its own member for saving and in rows_ for display and
        // focus. The titles act as keys here, so a new title needs its own branch or it lands in
        // the address field.
        if (title == kSignRow) field = signField_ = makeField(tag, title, member_->sign());
        else if (title == kTitleRow) field = titleField_ = makeField(tag, title, member_->title());
        else if (title == kSequenceRow) field = sequenceField_ = makeField(tag, title, sequence);
        else if (title == "显示名") field = nameField_ = makeField(tag, title, member_->name());
        else if (title == "单位") field = companyField_ = makeField(tag, title, member_->company());
        else if (title == "职务") field = positionField_ = makeField(tag, title, member_->position());
        else if (title == "邮箱") field = emailField_ = makeField(tag, title, member_->email());
        else if (title == "电话") field = telephoneField_ = makeField(tag, title, member_->telephone());
        else if (title == "传真") field = faxField_ = makeField(tag, title, member_->fax());
        else field = addressField_ = makeField(tag, title, member_->address());
        rows_.push_back({title, footer, field});
    }
    // Fields of rows not on screen still carry the stored values back.
    if (!signField_) signField_ = makeField(-1, kSignRow, member_->sign());
    // The tag -1 lies outside the visible range, and these fields are not put in rows_, so
    // scrolling and keyboard handling pass them by.
    if (!titleField_) titleField_ = makeField(-1, kTitleRow, member_->title());
    if (!sequenceField_) sequenceField_ = makeField(-1, kSequenceRow, sequence);
    // Set after both ways of creating the field, so it applies whether or not the row is visible.
    sequenceField_->keyboardType = UITextField::KeyboardType::numberPad;

    // The closures below end up in objects the screen owns; a strong reference in them would form
    // a cycle and keep the screen alive.
    std::weak_ptr<HVUIGroupMemberTagController> weak = self();
    source_ = std::make_shared<UITableViewDataSource>();
    // Each visible row is a section of its own, which lets it carry its own footer text.
    source_->numberOfSectionsInTableView = [weak](UITableView&) {
        const auto screen = weak.lock();
        return screen ? static_cast<int>(screen->shownCount_) : 0;
    };
    source_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    source_->titleForFooterInSection = [weak](UITableView&, int section) -> std::optional<std::string> {
        const auto screen = weak.lock();
        if (!screen || section >= static_cast<int>(screen->shownCount_)) return std::nullopt;
        return screen->rows_[static_cast<size_t>(section)].footer;
    };
    source_->cellForRowAtIndexPath = [weak](UITableView&, NSIndexPath path) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "TagEditorRow");
        const auto screen = weak.lock();
        // A section past the visible rows, or a screen already gone, yields a blank cell.
        if (!screen || path.section >= static_cast<int>(screen->shownCount_)) return cell;
        const Row& row = screen->rows_[static_cast<size_t>(path.section)];
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
        auto title = std::make_shared<UILabel>(Rect{10, 0, 90, kRowHeight});
        title->setText(row.title);
        title->setFont(UIFont::boldSystemFontOfSize(15));
        title->setBackgroundColor(std::nullopt);
        cell->contentView()->addSubview(title);
        auto line = std::make_shared<UIView>(Rect{100, 0, 1, kRowHeight});
        line->setBackgroundColor(UIColor::white(0.5, 0.3));
        cell->contentView()->addSubview(line);
        // The field belongs to rows_, not to the cell. Adding it to a new cell moves it out of the
        // old one, so typed text is kept when cells are rebuilt.
        cell->contentView()->addSubview(row.field);
        return cell;
    };
    look_ = std::make_shared<AutoHideKeyboardTableViewDelegate>();
    look_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return kRowHeight; };
    look_->closeKeyboard = [weak] {
        if (const auto screen = weak.lock()) screen->closeKeyboard();
    };
    tableView_ = std::make_shared<AutoHideKeyboardTableView>(view()->bounds(), UITableView::Style::grouped);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    tableView_->setDataSource(source_);
    tableView_->setTableDelegate(look_);
    view()->addSubview(tableView_);
    tableView_->reloadData();

    saveItem_ = std::make_shared<UIBarButtonItem>("保存", UIBarButtonItem::Style::bordered, [weak] {
        if (const auto screen = weak.lock()) screen->saveMemberTag();
    });
    navigationItem().setRightBarButtonItem(saveItem_);

    const Size size = view()->bounds().size;
    waitingView_ = std::make_shared<HVWaitingView>(
        Rect{(size.width - kTagWaitingSide) / 2, (size.height - kTagWaitingSide) / 2, kTagWaitingSide, kTagWaitingSide});
    waitingView_->setProgressHidden(true);
    view()->addSubview(waitingView_);

    // One delegate object serves every save from this screen; the request is replaced each time,
    // the delegate is not.
    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    requestDelegate_->onRequestResponse = [weak](HVRequest&) {
        if (const auto screen = weak.lock()) screen->onSaved();
    };
    requestDelegate_->onRequestError = [weak](HVRequest& request) {
        if (const auto screen = weak.lock()) screen->onSaveFailed(request);
    };
}

void HVUIGroupMemberTagController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Keyboard notices are followed between appearing and disappearing, so a keyboard opened on
    // another screen does not resize this table. The closure captures this directly, so the
    // registration must be removed before the screen is destroyed.
    HVNotificationCenter::addObserver(
        this, [this](const Notification& note) { keyboardWillShow(note); }, UIKeyboardWillShowNotification);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& note) { keyboardWillHide(note); }, UIKeyboardWillHideNotification);
}

void HVUIGroupMemberTagController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    HVNotificationCenter::removeObserver(this, UIKeyboardWillShowNotification);
    HVNotificationCenter::removeObserver(this, UIKeyboardWillHideNotification);
}

std::vector<std::string> HVUIGroupMemberTagController::shownRows() const {
    std::vector<std::string> titles;
    // Stops at shownCount_, as the entries of rows_ behind it have no section in the table.
    for (size_t index = 0; index < shownCount_; ++index) titles.push_back(rows_[index].title);
    return titles;
}

std::shared_ptr<UITextField> HVUIGroupMemberTagController::fieldOfRow(const std::string& title) const {
    for (const auto& row : rows_) {
        // Hidden rows are found too, but a field created with tag -1 is not in rows_ and gives
        // null.
        if (row.title == title) return row.field;
    }
    return nullptr;
}

void HVUIGroupMemberTagController::closeKeyboard() {
    for (const auto& row : rows_) {
        if (row.field->isFirstResponder()) row.field->resignFirstResponder();
    }
}

void HVUIGroupMemberTagController::textFieldDidBeginEditing(UITextField& field) {
    focusIndex_ = field.tag();
    // Scrolls at once for the case where the keyboard is already up and only the focus moves. The
    // first time, keyboardWillShow scrolls again after the table has shrunk.
    if (focusIndex_ >= 0 && focusIndex_ < static_cast<int>(shownCount_))
        tableView_->scrollToRowAtIndexPath({focusIndex_, 0}, UITableView::ScrollPosition::middle, true);
}

bool HVUIGroupMemberTagController::shouldChangeCharactersInRange(UITextField& field, TextRange range,
                                                                 std::string_view replacement) {
    if (&field != sequenceField_.get()) return true;
    const size_t length = UnicodeText::utf16Length(field.text());
    // Computes the length after the edit in UTF-16 units: replacing 2 of 5 characters with 1 gives
    // 5 + 1 - 2 = 4. The removed part is capped at the current length, because these are unsigned
    // numbers and a longer range would wrap around to a huge value.
    return length + UnicodeText::utf16Length(replacement) - std::min(range.length, length) <= kSequenceMaxLength;
}

bool HVUIGroupMemberTagController::textFieldShouldReturn(UITextField& field) {
    field.resignFirstResponder();
    return true;
}

void HVUIGroupMemberTagController::keyboardWillShow(const Notification& notification) {
    const auto screenFrame = UIKeyboard::endFrame(notification);
    // Without an end frame in the notification the table keeps its size.
    if (!screenFrame) return;
    // The frame arrives in screen terms and has to be in this view's coordinates before it can be
    // compared with the table's frame. If the conversion fails, the full view height is used as
    // the bottom edge.
    const auto keyboard = view()->convertRectFromView(*screenFrame, nullptr);
    const double bottom = keyboard ? keyboard->origin.y : view()->bounds().size.height;
    UIView::animateWithDuration(UIKeyboard::animationDuration(notification), 0, 0, [&] {
        Rect frame = tableView_->frame();
        // The table is cut to end at the keyboard's top edge: with that edge at 200 and the table
        // starting at 0, the height becomes 200.
        frame.size = {320, bottom - frame.origin.y};
        tableView_->setFrame(frame);
    });
    // Comes after the resize so that the middle position is worked out for the smaller table.
    if (focusIndex_ >= 0 && focusIndex_ < static_cast<int>(shownCount_))
        tableView_->scrollToRowAtIndexPath({focusIndex_, 0}, UITableView::ScrollPosition::middle, true);
}

void HVUIGroupMemberTagController::keyboardWillHide(const Notification& notification) {
    // Goes back to the full bounds rather than a remembered frame, so a view size changed in the
    // meantime is respected.
    UIView::animateWithDuration(UIKeyboard::animationDuration(notification), 0, 0, [&] { tableView_->setFrame(view()->bounds()); });
}

// The name is not on this screen, so a blank stored name is sent back as it is rather than
// blocking every save.
void HVUIGroupMemberTagController::saveMemberTag() {
    closeKeyboard();
    // Disabled until the answer arrives, so a second tap cannot start another save; onSaved and
    // onSaveFailed enable it again.
    saveItem_->setEnabled(false);
    waitingView_->start();
    // The member is looked up afresh by login name and group. If it is no longer stored there is
    // nothing to change, so the screen closes without sending a request.
    const auto stored = HVMessageGroupBuzManager().getMemberByMobile(member_->loginName(), member_->groupID());
    if (!stored) {
        waitingView_->stop();
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    // Works on a copy, so the stored member stays untouched by this method if the service refuses.
    // Values that have no field here go back as they were stored.
    auto copy = std::make_shared<HVModelMessageGroupMember>(*stored);
    copy->setName(nameField_->text());
    copy->setTitle(titleField_->text());
    // Text that is not a plain number is sent as 0, the same as an empty field.
    copy->setSequence(sequenceOf(sequenceField_->text()));
    copy->setSign(signField_->text());
    copy->setCompany(companyField_->text());
    copy->setPosition(positionField_->text());
    copy->setEmail(emailField_->text());
    copy->setTelephone(telephoneField_->text());
    copy->setFax(faxField_->text());
    copy->setAddress(addressField_->text());
    // An earlier request is detached before it is replaced, so its late answer cannot be taken for
    // the new one's.
    if (request_) request_->setDelegate(nullptr);
    request_ = std::make_shared<HVModifyConverGroupMemberRequest>(copy, requestDelegate_);
    request_->startAsyn();
}

void HVUIGroupMemberTagController::onSaved() {
    saveItem_->setEnabled(true);
    waitingView_->stop();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void HVUIGroupMemberTagController::onSaveFailed(HVRequest& request) {
    // The screen stays open with the typed text in place, so the user can correct it and save
    // again.
    saveItem_->setEnabled(true);
    waitingView_->stop();
    // The alert has a single button and needs no reply, hence the empty delegate.
    std::make_shared<UIAlertView>("提示", request.stateDesc(), std::weak_ptr<UIAlertViewDelegate>(), "知道了",
                                  std::vector<std::string>())
        ->show();
}

}  // namespace quenta
