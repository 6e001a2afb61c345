/*
 * Carries the edits of a contact form to the store: saving, deleting and changing the head image.
 * saveContacter copies the fields into the working card and then splits. The user's own card is
 * written in the background while the form waits, with savePending_ set, until a refresh
 * notification, a failed write or a timer ends the wait. Another person's contact is queued for
 * writing and the form closes at once. A head image goes through headChange_ and has its own
 * notification. Background writes work on copies, and their results come back to the screen
 * through the main loop.
 */
#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Core/Model/HVModelMySelfCard.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/Contacts/UITableCellContacter.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/FirstWindow.h"

namespace quenta {

namespace {
bool isOnline() { return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline; }
}  // namespace

// The handlers hold the bare controller, so the registration must not outlive it. A card save and
// a head image change are answered by separate notifications, hence two handlers.
void ContacterUpdateViewController::observeNotifications() {
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { selfCardUpdateResponds(notification); },
        HVSyncSelfCardRequest::kSelfCardRefresh);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { selfCardHeaderUpdateResponds(notification); },
        HVSyncSelfCardRequest::kSelfCardHeaderRefresh);
}

// Save ------------------------------------------------------------------------------------------

bool ContacterUpdateViewController::canSaveIsOverInput() {
    // Gathers the fixed fields and one field for each contact way row, but judges just the one
    // being edited. With no field in focus the answer is true. An empty field passes here; for the
    // own card, saveContacterCard refuses a missing name later.
    std::vector<std::shared_ptr<UITextField>> fields = observedFields();
    for (const auto& cells : contacterCellArray_) {
        for (const auto& cell : cells) fields.push_back(cell->ctTextField());
    }
    for (const auto& field : fields) {
        if (!field->isFirstResponder()) continue;
        // The trimmed text is written back first, so the check below judges what the field will
        // hold from now on.
        field->setText(UnicodeText::trimmed(field->text()));
        return field->text().empty() || isOverTextFiledNumber(*field);
    }
    return true;
}

void ContacterUpdateViewController::saveContacter() {
    if (!canSaveIsOverInput()) return;
    if (isMySelfCard_) {
        // Validation and the start of the write come before any change to the screen, so a refusal
        // leaves the form as it was. After a start the button stays disabled until endOwnCardWait,
        // which keeps a second save from overlapping the first.
        if (saveContacterCard() != 0) return;
        endEditing();
        saveBarItem_->setEnabled(false);
        waitingView_->start();
        hasSaved_ = true;
        return;
    }
    endEditing();
    saveBarItem_->setEnabled(false);
    saveContacterModel();
    hasSaved_ = true;
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Rebuilds the list of contact ways from nothing, so a row whose field was emptied drops out of
// the card. textFieldDataArray_ and contacterCellArray_ must keep the same shape: the entry at
// [section][row] supplies type and name in one and the typed value in the other.
void ContacterUpdateViewController::fillWorkingCard() {
    HVModelContactCard::WayList ways;
    const std::string ownNumber = HVSettings::getInstance()->loginMobileNumber();
    for (int section = 0; section < kSectionCount; ++section) {
        const auto& rows = textFieldDataArray_[section];
        for (size_t row = 0; row < rows.size(); ++row) {
            const std::string text = UnicodeText::trimmed(contacterCellArray_[section][row]->ctTextField()->text());
            // On the own card a row that holds the login number is left out; on another person's
            // card the same number is kept.
            if (text.empty() || (isMySelfCard_ && text == ownNumber)) continue;
            auto way = std::make_shared<HVModelContactWay>();
            way->setType(rows[row]->type());
            way->setName(rows[row]->name());
            way->setValue(text);
            ways.push_back(std::move(way));
        }
    }
    // Ways of codes the form does not show go back as they came.
    for (const auto& way : otherCommArray_) ways.push_back(way->copy());
    card_->setContactWayList(std::move(ways));
    card_->setAlias(nameField_->text());
    card_->setSex(sexTag_);
    card_->setDistrict(addressField_->text());
    card_->setRemark(remarkField_->text());
    card_->setCompany(companyField_->text());
    card_->setPosition(positionField_->text());
    card_->setSchool(schoolField_->text());
    card_->setGrade(gradeField_->text());
    // Three cases: a picked date is stored, a cleared one removes the birthday, and if neither
    // happened the card keeps the birthday it had.
    if (birthdayTag_) card_->setBirthday(CoreUtils::getLongFormatWithDate(*birthdayTag_));
    else if (birthdayCleared_) card_->setBirthday(std::nullopt);
}

// Returns 0 once the write has been started, not when it is done, and -1 after telling the user
// why nothing was started.
int ContacterUpdateViewController::saveContacterCard() {
    if (nameField_->text().empty()) {
        ModalAlert::say("姓名不能为空！");
        return -1;
    }
    // Without a session the card could not be sent and the wait would never end.
    if (!isOnline()) {
        ModalAlert::say(kOfflineText);
        return -1;
    }
    fillWorkingCard();
    auto record = HVModelMySelfCard::commonCardToMySelfCard(copyWithWays(card_));
    // Set before the timer and the background job exist, because both leave the screen alone
    // unless a save is pending.
    savePending_ = true;
    std::weak_ptr<UIViewController> weak = weak_from_this();
    saveAnswerTimer_ = RunLoop::main().postAfter(kSaveAnswerTimeout, [weak] {
        if (auto self = std::static_pointer_cast<ContacterUpdateViewController>(weak.lock())) {
            if (!self->savePending_) return;
            self->endOwnCardWait();
            ModalAlert::say(kNoAnswerText);
        }
    });
    // A successful write does not end the wait: the refresh notification does, or the timer if no
    // answer comes. The job holds the controller weakly, so a form closed in the meantime is not
    // kept alive.
    Dispatch::globalQueue().async([record, weak] {
        if (HVMyselfCardDataManager().updateMySelfCard(*record)) {
            HVSyncSelfCardRequest::getInstance()->syncMySelfCardReq();
            return;
        }
        Dispatch::async_main([weak] {
            auto self = std::static_pointer_cast<ContacterUpdateViewController>(weak.lock());
            // The timer may already have ended the wait and shown its own alert; this check avoids
            // a second one.
            if (!self || !self->savePending_) return;
            self->endOwnCardWait();
            ModalAlert::say(kSaveFailedText);
        });
    });
    return 0;
}

// Replaces the copy's list with ways copied one by one, so that no contact way object is shared
// between the two cards and later edits cannot reach a record being written.
std::shared_ptr<HVModelContactCard> ContacterUpdateViewController::copyWithWays(
    const std::shared_ptr<HVModelContactCard>& card) {
    auto copy = card->copy();
    HVModelContactCard::WayList ways;
    for (const auto& way : card->contactWayList()) ways.push_back(way->copy());
    copy->setContactWayList(std::move(ways));
    return copy;
}

void ContacterUpdateViewController::endOwnCardWait() {
    // The timer id belongs to the save in progress, so the flag is tested before it is cleared.
    if (savePending_) RunLoop::main().cancel(saveAnswerTimer_);
    savePending_ = false;
    waitingView_->stop();
    saveBarItem_->setEnabled(true);
}

void ContacterUpdateViewController::selfCardUpdateResponds(const Notification& notification) {
    // Only the answer to this screen's own save: a synchronisation started elsewhere must not
    // close the form over the user's edits.
    if (!isMySelfCard_ || !savePending_) return;
    // The wait ends before the outcome is read, so after a failed answer the form stays open with
    // its save button enabled again.
    endOwnCardWait();
    const auto outcome = Outcome::from(notification);
    if (outcome && outcome->succeeded()) {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    ModalAlert::say(outcome ? outcome->text() : std::string());
}

void ContacterUpdateViewController::saveContacterModel() {
    fillWorkingCard();
    // The background write gets records of its own; the opener's stay as they were.
    auto contact = contacterData_->copy();
    contact->setInActivedCard(copyWithWays(card_));
    // The job holds the contact and not the controller, so it can run after the form has been
    // popped.
    ScreenWrites::queue([contact] {
        if (!HVContactBuzManager().updateContact(contact)) {
            Dispatch::async_main([] { ModalAlert::say(kSaveFailedText); });
        }
        HVServiceSyncManager::getInstance()->syncContactReq();
    });
}

// Delete ----------------------------------------------------------------------------------------

void ContacterUpdateViewController::delContacter() {
    // Shares ownership with the controller while pointing at its delegate base.
    std::shared_ptr<UIActionSheetDelegate> delegate(shared_from_this(), this);
    auto sheet = std::make_shared<UIActionSheet>("", delegate, "取消", "删除联系人", std::vector<std::string>{});
    sheet->setTag(kDeleteSheetTag);
    sheet->showInView(firstWindowOr(view()));
}

void ContacterUpdateViewController::deleteConfirmed() {
    if (!contacterData_) {
        ModalAlert::say(kDeleteFailedText);
        return;
    }
    // The list drops the contact once the write lands; the store may be held by another writer.
    ScreenWrites::queue([contactId = contacterData_->contactID()] {
        if (!HVContactBuzManager().deleteContactWithID(contactId)) Dispatch::async_main([] { ModalAlert::say(kDeleteFailedText); });
    });
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

// Head image ------------------------------------------------------------------------------------

void ContacterUpdateViewController::imageClick() {
    if (isMySelfCard_) showImagePicker();
}

void ContacterUpdateViewController::updateImage(const std::optional<Bytes>& data) {
    if (!data || !isMySelfCard_) return;
    if (!isOnline()) {
        ModalAlert::say(kOfflineText);
        return;
    }
    waitingView_->setMessageText("修改头像");
    waitingView_->start();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Builds the two unsuccessful endings, which differ just in their text. The text is kept as a
    // pointer, so it must be a string that lives as long as the program.
    const auto ended = [weak](const char* text) {
        return [weak, text] {
            auto self = std::static_pointer_cast<ContacterUpdateViewController>(weak.lock());
            if (!self) return;
            ModalAlert::say(text);
            self->waitingView_->setMessageText("");
            self->waitingView_->stop();
        };
    };
    // Shows the new picture but leaves the waiting view running; selfCardHeaderUpdateResponds
    // stops it when the answer arrives.
    const auto uploaded = [weak] {
        if (auto self = std::static_pointer_cast<ContacterUpdateViewController>(weak.lock())) self->showStoredHead();
    };
    headChange_.start(*data, {uploaded, ended("修改头像失败"), ended(kNoAnswerText)});
}

void ContacterUpdateViewController::selfCardHeaderUpdateResponds(const Notification& notification) {
    if (!isMySelfCard_) return;
    headChange_.answerArrived();
    waitingView_->setMessageText("");
    waitingView_->stop();
    const auto outcome = Outcome::from(notification);
    if (!outcome || !outcome->succeeded()) {
        ModalAlert::say(outcome ? outcome->text() : std::string());
        return;
    }
    showStoredHead();
}

void ContacterUpdateViewController::showStoredHead() {
    const auto stored = HVMyselfCardDataManager().findMySelfCard();
    // Without a stored card or picture id, the form keeps the image it shows.
    if (!stored || !stored->headerPhotoResID) return;
    // A later save must not put the old picture back.
    card_->setPhotoResId(stored->headerPhotoResID);
    contacterHeader_->setResourceID(*stored->headerPhotoResID);
}

}  // namespace quenta
