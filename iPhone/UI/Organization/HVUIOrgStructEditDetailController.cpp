/*
 * Builds the branch form as a table of three one-row sections: parent, name and sort number.
 * viewDidLoad fills the fields from the branch and the action set beforehand, and creates the
 * picker, the overlay and the request. The chosen parent lives in selectParent_, which the
 * picker's confirmation replaces and saveChange reads. Saving raises isRequesting_ and starts the
 * overlay; the success handler, the failure handler and the unsent case each undo both, so the
 * form cannot stay locked after an answer.
 */
#include "iPhone/UI/Organization/HVUIOrgStructEditDetailController.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

using namespace OrgScreenParts;

// The request exists only after viewDidLoad. Without its delegate it can no longer report to a
// form that is going away.
HVUIOrgStructEditDetailController::~HVUIOrgStructEditDetailController() {
    if (request_) request_->setDelegate({});
}

void HVUIOrgStructEditDetailController::viewDidLoad() {
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgStructEditDetailController>(weak.lock()); };
    const auto store = HVOrganizaionManager::getInstance();
    view()->setBackgroundColor(Palette::rgb(205, 213, 222));
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("保存", UIBarButtonItem::Style::plain, [self] {
        if (const auto screen = self()) screen->saveChange();
    }));
    // When adding, the branch the form was opened on is the suggested parent; when editing, it is
    // the branch's present parent, looked up by ID. It stays null if the directory does not know
    // that ID.
    selectParent_ = isAdding() || !orgStruct_ ? orgStruct_ : store->getOrganizationStructByID(orgStruct_->parentID);

    const auto delegate = std::dynamic_pointer_cast<UITextFieldDelegate>(shared_from_this());
    structNameField_ = inputField({10, 12, 280, 21}, 14);
    structNameField_->setDelegate(delegate);
    structSeqField_ = inputField({10, 12, 280, 21}, 14, "1-9999");
    structSeqField_->keyboardType = UITextField::KeyboardType::numberPad;
    structSeqField_->setDelegate(delegate);
    if (!isAdding() && orgStruct_) {
        structNameField_->setText(orgStruct_->name.value_or(""));
        const int64_t seq = orgStruct_->seq.value_or(0);
        // A sort number of 0 means unsorted, the same as an empty field, so it is shown as empty.
        if (seq != 0) structSeqField_->setText(std::to_string(seq));
    }

    rows_->numberOfSectionsInTableView = [](UITableView&) { return 3; };
    rows_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    // Plain this is captured because the screen owns rows_ and rowsDelegate_: a shared pointer in
    // these closures would form a cycle and the form would never be freed.
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path.section); };
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return 44.0; };
    rowsDelegate_->heightForHeaderInSection = [](UITableView&, int) { return 30.0; };
    rowsDelegate_->viewForHeaderInSection = [this](UITableView&, int section) -> std::shared_ptr<UIView> {
        auto header = std::make_shared<UIView>(Rect{0, 0, 320, 30});
        auto label = clearLabel({21, 10, 300, 15}, UIFont::boldSystemFontOfSize(15), kFooterText);
        label->setText(section == 0 ? "上级分支" : section == 1 ? (isAdding() ? "子分支名称" : "分支名称") : "排序");
        header->addSubview(label);
        return header;
    };
    rowsDelegate_->heightForFooterInSection = [](UITableView&, int section) { return section == 2 ? 50.0 : 0.0; };
    rowsDelegate_->viewForFooterInSection = [](UITableView&, int section) -> std::shared_ptr<UIView> {
        if (section != 2) return nullptr;
        auto label = clearLabel({0, 0, 320, 50}, UIFont::systemFontOfSize(15), kFooterText);
        label->setNumberOfLines(2);
        label->setTextAlignment(UITextAlignment::center);
        label->setText(kSortFooter);
        return label;
    };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
        if (path.section == 0) chooseParent();
    };
    rowsDelegate_->closeKeyboard = [this] { closeKeyboard(); };
    // The table is created here, not by addGroupedTable, because it has to be the kind that
    // reports closeKeyboard to its delegate. The data source, the delegate and the keyboard
    // fitting are then attached to this same object.
    tableView_ = std::make_shared<AutoHideKeyboardTableView>(view()->bounds(), UITableView::Style::grouped);
    addGroupedTable(*view(), kClear, tableView_);
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    keyboardFit_ = std::make_unique<KeyboardFittedTable>(tableView_);

    pickerView_ = std::make_shared<OrgBranchPicker>(view()->bounds(), 11);
    pickerView_->setTitle("选择上级分支");
    if (orgStruct_) {
        // A new branch may go under any branch of the organisation. An existing one gets the
        // restricted list, since a branch placed below itself would turn the tree into a loop.
        pickerView_->setBranchIds(isAdding() ? store->getAllStructs(orgStruct_->orgID) : store->idArrayOfAvalibleParentStruct(*orgStruct_));
    }
    pickerView_->onConfirm = [self](int64_t id) {
        const auto screen = self();
        if (!screen) return;
        // If the confirmed ID is no longer in the directory, the earlier choice stays. Either way
        // the picker closes and the reload redraws the parent row from selectParent_.
        if (const auto branch = HVOrganizaionManager::getInstance()->getOrganizationStructByID(id)) screen->selectParent_ = branch;
        screen->pickerView_->hide();
        screen->tableView_->reloadData();
    };
    view()->addSubview(pickerView_);
    waitingView_ = addWaitingView(*view());

    handlers_ = std::make_shared<OrgRequestHandlers>(
            [self](HVOrganizationRequest&, const nlohmann::json&) {
                const auto screen = self();
                if (!screen) return;
                screen->waitingView_->stop();
                screen->isRequesting_ = false;
                returnBelow(*screen);
            },
            [self](HVOrganizationRequest&, const std::string& text) {
                const auto screen = self();
                if (!screen) return;
                screen->waitingView_->stop();
                ModalAlert::say(text);
                screen->isRequesting_ = false;
            });
    request_ = handlers_->makeRequest();
}

// Cells are made anew on each call and none is reused. The parent row is built from selectParent_,
// so a reload is enough to show a new choice.
std::shared_ptr<UITableViewCell> HVUIOrgStructEditDetailController::cellFor(int section) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    if (section == 0) {
        const double width = tableView_->bounds().size.width;
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
        // With a table width of 320 the name spans 10 to 215 and the right-aligned hint ends at
        // 275, which leaves room for the disclosure arrow.
        auto name = clearLabel({10, 0, width - 115, 44}, UIFont::systemFontOfSize(14));
        name->setText(selectParent_ ? selectParent_->name.value_or("") : "");
        cell->contentView()->addSubview(name);
        auto hint = clearLabel({0, 0, width - 45, 44}, UIFont::systemFontOfSize(14), UIColor::white(0.67));
        hint->setTextAlignment(UITextAlignment::right);
        hint->setText("选择分支");
        cell->contentView()->addSubview(hint);
        return cell;
    }
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    const auto& field = section == 1 ? structNameField_ : structSeqField_;
    // The two text fields outlive their cells: after a reload the same field moves from the old
    // cell into the new one, so text typed before choosing a parent is kept.
    field->removeFromSuperview();
    cell->contentView()->addSubview(field);
    return cell;
}

// The keyboard goes first, so that it does not cover the picker. The picker opens with the current
// parent's ID, or with none if no parent is known.
void HVUIOrgStructEditDetailController::chooseParent() {
    endEditing();
    pickerView_->show(selectParent_ ? selectParent_->structID : std::nullopt);
}

void HVUIOrgStructEditDetailController::closeKeyboard() {
    if (pickerView_->isShown()) pickerView_->hide();
    endEditing();
}

// Only the sort number is restricted; an edit in the name field is accepted as it is. The fields
// are told apart by address.
bool HVUIOrgStructEditDetailController::shouldChangeCharactersInRange(UITextField& field, TextRange range,
                                                                     std::string_view replacement) {
    return &field != structSeqField_.get() || acceptsSortNumber(field, range, replacement);
}

// The counterpart of chooseParent: starting to type closes the picker, so picker and keyboard are
// not open together.
void HVUIOrgStructEditDetailController::textFieldDidBeginEditing(UITextField&) {
    if (pickerView_->isShown()) pickerView_->hide();
}

// The empty name is checked first, so that alert appears even while a request is running. A second
// tap during a request is dropped silently, which prevents a branch from being created twice.
void HVUIOrgStructEditDetailController::saveChange() {
    if (structNameField_->text().empty()) {
        ModalAlert::say("请填写名称！");
        return;
    }
    if (isRequesting_ || !orgStruct_) return;
    waitingView_->start();
    endEditing();
    isRequesting_ = true;
    const int64_t seq = integerValue(structSeqField_->text());
    // With no parent selected an empty Number is sent, not 0.
    const Number parentId = selectParent_ ? selectParent_->structID : Number();
    bool sent = false;
    if (isAdding()) {
        sent = request_->CreateOrgStruct(structNameField_->text(), parentId, orgStruct_->orgID, seq);
    } else {
        // The edits go into a copy, so orgStruct_ keeps its old values while the answer is pending
        // and also if the service refuses.
        auto changed = orgStruct_->copy();
        changed->name = structNameField_->text();
        changed->seq = seq;
        changed->parentID = parentId;
        sent = request_->ModifyStruct(changed);
    }
    // Neither handler will run for a request that was not sent, so the wait and the lock end here,
    // and the user can try again with the fields as they are.
    if (!sent) {
        waitingView_->stop();
        isRequesting_ = false;
        ModalAlert::say(Outcome::kNetworkErrorText);
    }
}

}  // namespace quenta
