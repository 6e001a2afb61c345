/*
 * Runs the member form: builds a grouped table around text fields made once, sends the member to
 * the service and leaves the screen on success. The constructor wires the table's callbacks;
 * viewDidLoad picks add or edit, fills the fields, and creates the picker and the request, so it
 * must run before saving or deleting. Both of those go through send, which raises isRequesting_,
 * and the answer reaches answered or the failure handler, either of which lowers it.
 * selectParentIdSet_ carries the branches from loading through the picker to saving.
 */
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"

#include <algorithm>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/HVUIOrgManagementController.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

using namespace OrgScreenParts;

namespace {
constexpr double kHeaderHeight = 160;
constexpr const char* kSection3Labels[] = {"电子邮件", "电话", "传真", "地址"};

// Where a good answer of the form leads: out of an organisation that is gone, else back to the
// structure administration when it is in the stack, else one screen back.
void leaveAfterChange(UINavigationController& navigation, const UIViewController& form, bool organisationGone) {
    if (organisationGone) {
        leaveOrganisation(navigation);
        return;
    }
    for (const auto& screen : navigation.viewControllers()) {
        if (std::dynamic_pointer_cast<HVUIOrgManagementController>(screen)) {
            navigation.popToViewController(*screen, true);
            return;
        }
    }
    returnBelow(form);
}
}  // namespace

// The callbacks read action_ and the fields when the table calls them, so they can be set before
// viewDidLoad fills those. A row asked for earlier would reach a null field in cellFor.
HVUIModifyOrgMemberController::HVUIModifyOrgMemberController(std::shared_ptr<HVModelOrganizationMember> member)
    : member_(std::move(member)) {
    rows_->numberOfSectionsInTableView = [](UITableView&) { return 4; };
    // The four rows of section 3 index kSection3Labels and the field list in cellFor, so a new row
    // needs an entry in both as well as a higher count.
    rows_->numberOfRowsInSection = [](UITableView&, int section) { return section == 3 ? 4 : 1; };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path); };
    rowsDelegate_->heightForHeaderInSection = [](UITableView& table, int section) {
        return section == 0 ? kHeaderHeight : table.sectionHeaderHeight();
    };
    rowsDelegate_->viewForHeaderInSection = [this](UITableView&, int section) -> std::shared_ptr<UIView> {
        return section == 0 ? headerView() : nullptr;
    };
    // The heights go with the views returned below: 40 for the sorting hint and 60 for the delete
    // button. With kAdd section 3 gets height 0 and no view.
    rowsDelegate_->heightForFooterInSection = [this](UITableView& table, int section) {
        if (section == 2) return 40.0;
        if (section == 3) return action_ == kEdit ? 60.0 : 0.0;
        return table.sectionFooterHeight();
    };
    rowsDelegate_->viewForFooterInSection = [this](UITableView&, int section) -> std::shared_ptr<UIView> {
        if (section == 2) {
            auto footer = std::make_shared<UIView>(Rect{0, 0, 320, 40});
            auto label = clearLabel({10, 0, 300, 40}, UIFont::systemFontOfSize(14), kFooterText);
            label->setNumberOfLines(2);
            label->setTextAlignment(UITextAlignment::center);
            label->setText(kSortFooter);
            footer->addSubview(label);
            return footer;
        }
        if (section != 3 || action_ != kEdit) return nullptr;
        auto footer = std::make_shared<UIView>(Rect{0, 0, 320, 60});
        auto button = std::make_shared<UIButton>(Rect{15, 10, 290, 45});
        button->setTitle("删除", UIControl::normal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        // Stretched between the rounded ends rather than scaled whole.
        for (const auto& [picture, state] :
             {std::pair{"bottomButton_delete.png", UIControl::normal}, {"bottomButton_deleteHold.png", UIControl::highlighted}}) {
            button->setBackgroundImage(UIImage::imageNamed(picture)->stretchableImageWithLeftCapWidth(12, 0), state);
        }
        button->addTarget(this, [this](UIControl&) { deleteMember(); }, UIControl::touchUpInside);
        footer->addSubview(button);
        return footer;
    };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
        if (path.section == 0) chooseBranch();
    };
    rowsDelegate_->closeKeyboard = [this] { closeKeyboard(); };
}

HVUIModifyOrgMemberController::~HVUIModifyOrgMemberController() {
    // request_ is still null when the view was never loaded. Clearing the delegate detaches the
    // request from a screen that is going away.
    if (request_) request_->setDelegate({});
}

void HVUIModifyOrgMemberController::viewDidLoad() {
    // The buttons, the picker and the request handlers belong to this screen, so their callbacks
    // hold it weakly; a strong capture would form a cycle and keep the screen alive.
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HVUIModifyOrgMemberController>(weak.lock()); };
    action_ = member_ ? kEdit : kAdd;
    navigationItem().setTitle(action_ == kEdit ? "编辑成员" : "添加成员");
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("返回", UIBarButtonItem::Style::plain, [self] {
        if (const auto screen = self()) screen->backToPrevious();
    }));
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("保存", UIBarButtonItem::Style::plain, [self] {
        if (const auto screen = self()) screen->saveToServer();
    }));

    const auto store = HVOrganizaionManager::getInstance();
    if (action_ == kEdit) {
        // Collects the parent of each entry the member has in the structure, in store order and
        // without repeats: parents 7, 7 and 9 give {7, 9}. Entries without a parent add nothing.
        // The first id kept is the one whose name the form shows.
        for (const auto& entry : store->getOrganizationStructListByMemberID(member_->memberID())) {
            if (entry && entry->parentID && std::find(selectParentIdSet_.begin(), selectParentIdSet_.end(), *entry->parentID) ==
                                                    selectParentIdSet_.end()) {
                selectParentIdSet_.push_back(*entry->parentID);
            }
        }
    } else if (orgStruct_ && orgStruct_->structID) {
        selectParentIdSet_.push_back(*orgStruct_->structID);
    }

    const auto delegate = std::dynamic_pointer_cast<UITextFieldDelegate>(shared_from_this());
    const auto field = [&](Rect frame, const char* placeholder, const Text& value) {
        auto made = inputField(frame, 15, placeholder);
        made->setText(value.value_or(""));
        made->setDelegate(delegate);
        return made;
    };
    const HVModelOrganizationMember none;
    const HVModelOrganizationMember& shown = member_ ? *member_ : none;
    textFieldName_ = field({115, 20, 180, 35}, "姓名", shown.name());
    textFieldCompany_ = field({115, 65, 180, 35}, "单位", shown.company());
    textFieldPosition_ = field({115, 110, 180, 35}, "职位", shown.position());
    textFieldMobile_ = field({85, 13, 190, 35}, "手机", shown.mobile());
    textFieldMobile_->keyboardType = UITextField::KeyboardType::phonePad;
    // A number of 0 or none leaves the field empty with the hint "1-9999" in view, while 12 is
    // shown as "12".
    const int64_t seq = shown.seq().value_or(0);
    textFieldSeq_ = field({85, 13, 190, 35}, "1-9999", seq != 0 ? Text(std::to_string(seq)) : Text());
    textFieldSeq_->keyboardType = UITextField::KeyboardType::numberPad;
    textFieldEmail_ = field({85, 13, 190, 35}, kSection3Labels[0], shown.email());
    textFieldPhone_ = field({85, 13, 190, 35}, kSection3Labels[1], shown.telephone());
    textFieldPhone_->keyboardType = UITextField::KeyboardType::phonePad;
    textFieldFax_ = field({85, 13, 190, 35}, kSection3Labels[2], shown.fax());
    textFieldFax_->keyboardType = UITextField::KeyboardType::phonePad;
    textFieldAddress_ = field({85, 13, 190, 35}, kSection3Labels[3], shown.address());
    headerImage_ = HVUIImageControl::initWithFrameImageTypeAndResourceID({15, 10, 72, 72}, 3, shown.photoResId().value_or(""));
    parentNameLabel_ = clearLabel({85, 0, 190, 44}, UIFont::systemFontOfSize(15));
    showParentName();

    tableView_ = std::make_shared<AutoHideKeyboardTableView>(view()->bounds(), UITableView::Style::grouped);
    addGroupedTable(*view(), Palette::rgb(190, 200, 212), tableView_);
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    keyboardFit_ = std::make_unique<KeyboardFittedTable>(tableView_);

    pickerView_ = std::make_shared<OrgBranchPicker>(view()->bounds(), 11);
    pickerView_->setTitle("选择上级分支");
    // The branch's organisation comes first; the member's own serves when the form was opened
    // without a branch or with one that names no organisation.
    const Number orgId = orgStruct_ && orgStruct_->orgID ? orgStruct_->orgID : shown.orgID();
    pickerView_->setBranchIds(store->getAllStructs(orgId));
    pickerView_->onConfirm = [self](int64_t id) {
        const auto screen = self();
        if (!screen) return;
        // Confirming replaces the whole set: a member of branches 7 and 9 for whom 4 is chosen is
        // saved with {4} alone. Without a choice {7, 9} is sent back as loaded.
        screen->selectParentIdSet_ = {id};
        screen->pickerView_->hide();
        screen->showParentName();
    };
    view()->addSubview(pickerView_);

    waitingView_ = addWaitingView(*view());
    // The first handler takes good answers, the second failures. A failure says its text and
    // leaves the form open with everything typed, and since isRequesting_ drops, the user can
    // press "保存" again.
    handlers_ = std::make_shared<OrgRequestHandlers>(
            [self](HVOrganizationRequest&, const nlohmann::json&) {
                if (const auto screen = self()) screen->answered();
            },
            [self](HVOrganizationRequest&, const std::string& text) {
                const auto screen = self();
                if (!screen) return;
                screen->waitingView_->stop();
                screen->isRequesting_ = false;
                ModalAlert::say(text);
            });
    request_ = handlers_->makeRequest();
}

// Builds a new header at each call but moves the same picture and fields into it, so text already
// typed survives a reload of the table.
std::shared_ptr<UIView> HVUIModifyOrgMemberController::headerView() {
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, kHeaderHeight});
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("org_addmember_bg"));
    background->setFrame({105, 10, 203, 133});
    header->addSubview(background);
    for (const auto& part : std::vector<std::shared_ptr<UIView>>{headerImage_, textFieldName_, textFieldCompany_, textFieldPosition_}) {
        part->removeFromSuperview();
        header->addSubview(part);
    }
    return header;
}

// Makes a fresh cell each time and moves the row's lasting field or label into it. The fields, not
// the cells, keep what was typed, so saveToServer can read them all without asking the table.
std::shared_ptr<UITableViewCell> HVUIModifyOrgMemberController::cellFor(NSIndexPath path) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value2, "");
    cell->detailTextLabel()->setTextColor(kMainText);
    std::shared_ptr<UIView> content;
    switch (path.section) {
        case 0:
            cell->textLabel()->setText("隶属单位");
            cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
            content = parentNameLabel_;
            break;
        case 1:
            cell->textLabel()->setText("手机");
            content = textFieldMobile_;
            break;
        case 2:
            cell->textLabel()->setText("成员编号");
            content = textFieldSeq_;
            break;
        default: {
            cell->textLabel()->setText(kSection3Labels[path.row]);
            // Same order as kSection3Labels: row 2 pairs "传真" with textFieldFax_.
            const std::shared_ptr<UITextField>* fields[] = {&textFieldEmail_, &textFieldPhone_, &textFieldFax_, &textFieldAddress_};
            content = *fields[path.row];
            break;
        }
    }
    if (path.section != 0) cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    content->removeFromSuperview();
    cell->contentView()->addSubview(content);
    return cell;
}

// Shows one name even when the member belongs to several branches: that of the first id. An empty
// set, a branch the store lacks, or one without a name clears the label.
void HVUIModifyOrgMemberController::showParentName() {
    const auto branch = selectParentIdSet_.empty()
                                ? nullptr
                                : HVOrganizaionManager::getInstance()->getOrganizationStructByID(selectParentIdSet_.front());
    parentNameLabel_->setText(branch ? branch->name.value_or("") : "");
}

// Ends editing before the picker comes up, and textFieldDidBeginEditing does the reverse, so the
// two are not in use together. The picker is told the first branch id, or nothing when the set is
// empty.
void HVUIModifyOrgMemberController::chooseBranch() {
    endEditing();
    focusTextField_ = nullptr;
    pickerView_->show(selectParentIdSet_.empty() ? std::nullopt : std::optional<int64_t>(selectParentIdSet_.front()));
}

void HVUIModifyOrgMemberController::closeKeyboard() {
    if (pickerView_->isShown()) pickerView_->hide();
    endEditing();
    focusTextField_ = nullptr;
}

bool HVUIModifyOrgMemberController::shouldChangeCharactersInRange(UITextField& field, TextRange range,
                                                                  std::string_view replacement) {
    return &field != textFieldSeq_.get() || acceptsSortNumber(field, range, replacement);
}

void HVUIModifyOrgMemberController::textFieldDidBeginEditing(UITextField& field) {
    if (pickerView_->isShown()) pickerView_->hide();
    focusTextField_ = &field;
}

// Checks the form, fills a record and sends it with the chosen branches. An edit sets the new
// values on a copy, so member_ keeps its old ones if the service refuses. A missing name or mobile
// ends the save with a message before anything is written or sent.
void HVUIModifyOrgMemberController::saveToServer() {
    closeKeyboard();
    // A second press while the first is out would make the member twice.
    if (isRequesting_) return;
    auto record = action_ == kEdit ? member_->copy() : std::make_shared<HVModelOrganizationMember>();
    if (textFieldName_->text().empty()) {
        ModalAlert::say("请填写姓名！");
        return;
    }
    if (textFieldMobile_->text().empty()) {
        ModalAlert::say("请填写手机号！");
        return;
    }
    record->setName(textFieldName_->text());
    record->setMobile(textFieldMobile_->text());
    record->setCompany(textFieldCompany_->text());
    record->setPosition(textFieldPosition_->text());
    record->setTelephone(textFieldPhone_->text());
    record->setFax(textFieldFax_->text());
    record->setAddress(textFieldAddress_->text());
    record->setEmail(textFieldEmail_->text());
    record->setSeq(integerValue(textFieldSeq_->text()));
    if (orgStruct_ && orgStruct_->orgID) record->setOrgID(orgStruct_->orgID);
    send(request_->CreateOrModifyOrgMember(action_, record, selectParentIdSet_));
}

void HVUIModifyOrgMemberController::deleteMember() {
    if (action_ != kEdit || isRequesting_) return;
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    UIBlockAlertView::confirm("确定删除成员\"" + member_->name().value_or("") + "\"？", [weak](bool yes) {
        const auto screen = std::static_pointer_cast<HVUIModifyOrgMemberController>(weak.lock());
        // Tested again because the answer arrives through a callback: by then the screen may be
        // gone or a save may be out.
        if (!yes || !screen || screen->isRequesting_) return;
        const auto& member = screen->member_;
        screen->send(screen->request_->DeleteOrgMember(member->orgID(),
                                                       HVOrganizationRequest::Ids{member->memberID().value_or(0)}));
    });
}

// Takes what the request call returned. On false the user is told of a network error and the flag
// stays down; raised for a request that never left, it would block every later save.
void HVUIModifyOrgMemberController::send(bool sent) {
    if (!sent) {
        ModalAlert::say(Outcome::kNetworkErrorText);
        return;
    }
    isRequesting_ = true;
    waitingView_->start();
}

// Handles good answers to saving and deleting alike; for an existing member both run under kEdit
// and so share the text "操作成功". The flag drops before navigation is looked at, so it is cleared
// even when the form is no longer in a stack.
void HVUIModifyOrgMemberController::answered() {
    waitingView_->stop();
    isRequesting_ = false;
    ModalAlert::say(action_ == kEdit ? "操作成功" : "添加成功");
    const auto navigation = navigationController();
    if (!navigation) return;
    // An organisation missing from the store after the change sends the user out of it rather than
    // back to its administration. When adding, the lookup is skipped: member_ is null and has no
    // orgID to read.
    const bool gone = action_ == kEdit && !HVOrganizaionManager::getInstance()->getOrganizaionByID(member_->orgID());
    leaveAfterChange(*navigation, *this, gone);
}

void HVUIModifyOrgMemberController::backToPrevious() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
