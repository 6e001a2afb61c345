#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Utils/Date.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Contacts/OwnHeadImageChange.h"
#include "iPhone/UI/Shared/HVImagePickerController.h"

namespace quenta {

class HVUIImageControl;
struct HVUIImageControlDelegate;
class HVWaitingView;
class Notification;
class UIDatePicker;
class UITableCellContacter;

// The form that creates a personal contact, edits the local card of a contact, or edits the
// user's own business card; the mode is fixed by what the opener sets before the push. It edits a
// copy of the card it is given, so leaving with "取消" changes none of the opener's records.
// Phones, e-mail addresses, IM and community accounts are four lists of way rows, each ending in
// an empty row that grows a new one as soon as it is typed into. Save writes a contact to the
// store and starts the contact synchronisation, closing at once; it writes the own card and
// waits under the overlay for the service's answer (at most a minute). Main thread only.
class ContacterUpdateViewController : public HVImagePickerController {
public:
    static constexpr int kSectionCount = 4;
    // Tags of the form's own fields and labels.
    enum FieldTag { kTagName = 0, kTagCompany = 2, kTagPosition = 3, kTagSex = 4, kTagBirthday = 5, kTagAddress = 6,
                    kTagRemark = 7, kTagSchool = 11, kTagGrade = 12 };
    static constexpr int kDeleteSheetTag = 33001;
    static constexpr int kBirthdaySheetTag = 33002;
    static constexpr const char* kOwnCardTitle = "编辑Quenta名片";
    static constexpr const char* kEditTitle = "编辑联系人";
    static constexpr const char* kNewTitle = "新建联系人";
    static constexpr Duration kSaveAnswerTimeout = std::chrono::seconds(60);
    static constexpr double kKeyboardRoom = 244;
    static constexpr const char* kOfflineText = "您已离线，请登录后操作";
    static constexpr const char* kNoAnswerText = "网络异常，请稍后再试！";
    static constexpr const char* kSaveFailedText = "保存失败，请稍后再试";
    static constexpr const char* kDeleteFailedText = "删除失败，请稍后再试";

    // The type codes and labels of a section's rows.
    static const std::vector<int64_t>& commTypes(int section);
    static const std::vector<std::string>& commTypeNames(int section);
    // The display length a form field of the tag may hold.
    static int limitOfTag(int tag);

    ContacterUpdateViewController();
    ~ContacterUpdateViewController() override;

    // Configuration, before the push ---------------------------------------------------------
    void setContacterData(std::shared_ptr<HVModelContact> contact) { contacterData_ = std::move(contact); }
    void setIsMySelfCard(bool isMySelfCard) { isMySelfCard_ = isMySelfCard; }
    void setMySelfCard(std::shared_ptr<HVModelContactCard> card) { mySelfCard_ = std::move(card); }
    void setCanEditContact(bool canEdit) { canEditContact_ = canEdit; }
    void setInitContactWayMobile(std::string mobile) { initContactWayMobile_ = std::move(mobile); }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // Told by the way rows -------------------------------------------------------------------
    bool checkTextFieldCanSave(const std::string& changingText);
    void changeSection(UITableCellContacter& cell);
    void updateSectionText(UITableCellContacter& cell);
    void autoScrollContentSize();
    void autoScrollView(UITableCellContacter& cell);
    void resetScrollContentSize();

    // Actions --------------------------------------------------------------------------------
    void saveContacter();
    void cancleAction();
    void delContacter();
    void popBirthdayPickView();
    void addMobileNumberToContacter(const std::string& mobile);
    void imageClick();
    void updateImage(const std::optional<Bytes>& data) override;
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override;
    // Answers YES when the field fits its tag's limit; otherwise says so.
    bool isOverTextFiledNumber(UITextField& field);

    // What the form shows --------------------------------------------------------------------
    bool isUpdateContact() const { return isUpdateContact_; }
    bool hasSaved() const { return hasSaved_; }
    bool isMySelfCard() const { return isMySelfCard_; }
    // A contact of the store: titled "编辑联系人" and offered for deletion. A card handed over without
    // a contact id (a stranger's number) is a new contact, with its card filled in.
    bool isStoredContact() const { return !isMySelfCard_ && contacterData_ && contacterData_->contactID(); }
    // The card being edited: a copy of the opener's.
    const std::shared_ptr<HVModelContactCard>& workingCard() const { return card_; }
    const std::array<std::vector<std::shared_ptr<HVModelContactWay>>, kSectionCount>& textFieldDataArray() const {
        return textFieldDataArray_;
    }
    const std::array<std::vector<std::shared_ptr<UITableCellContacter>>, kSectionCount>& contacterCellArray() const {
        return contacterCellArray_;
    }
    const std::vector<std::shared_ptr<HVModelContactWay>>& defaultCommArray() const { return defaultCommArray_; }
    int focusTextFieldSection() const { return focusTextFieldSection_; }
    int focusTextFieldRowIndex() const { return focusTextFieldRowIndex_; }
    const std::optional<Date>& birthdayTag() const { return birthdayTag_; }
    Number sexTag() const { return sexTag_; }
    const std::shared_ptr<UITextField>& firstNameTextField() const { return nameField_; }
    const std::shared_ptr<UITextField>& companyTextField() const { return companyField_; }
    const std::shared_ptr<UITextField>& positionTextField() const { return positionField_; }
    const std::shared_ptr<UITextField>& addressTextField() const { return addressField_; }
    const std::shared_ptr<UITextField>& remarkTextField() const { return remarkField_; }
    const std::shared_ptr<UITextField>& schoolTextField() const { return schoolField_; }
    const std::shared_ptr<UITextField>& gradeTextField() const { return gradeField_; }
    const std::shared_ptr<UILabel>& birthdayLabel() const { return birthdayLabel_; }
    const std::shared_ptr<UIBarButtonItem>& saveBarItem() const { return saveBarItem_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<HVUIImageControl>& contacterHeader() const { return contacterHeader_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UITableView>& contactNameSectionTableView() const { return nameTable_; }
    const std::shared_ptr<UITableView>& contactCommDefaultTableView() const { return defaultTable_; }
    const std::shared_ptr<UITableView>& contactCommTableView() const { return waysTable_; }
    const std::shared_ptr<UITableView>& contactMoreInfoTableView() const { return moreInfoTable_; }
    const std::shared_ptr<UITableView>& contactDelBtnTableView() const { return delTable_; }
    const std::shared_ptr<UIDatePicker>& birthdayPicker() const { return birthdayPicker_; }

private:
    struct FieldDelegate;
    using WayList = std::vector<std::shared_ptr<HVModelContactWay>>;

    // Building ---------------------------------------------------------------------------------
    void buildFields();
    void buildTables();
    void loadCard();
    std::shared_ptr<UITextField> makeField(int tag, const char* placeholder);
    std::shared_ptr<UITableCellContacter> cellContacterCellByTextFieldData(const std::shared_ptr<HVModelContactWay>& way);
    void filterContacterCellArray();
    void appendEmptyRow(int section);
    std::shared_ptr<UITableViewCell> nameCell(NSIndexPath indexPath);
    std::shared_ptr<UITableViewCell> captionCell(const std::string& caption, const std::shared_ptr<UIView>& content);
    std::shared_ptr<UITableViewCell> moreInfoCell(NSIndexPath indexPath);
    std::shared_ptr<UITableViewCell> deleteCell();
    void waysRowSelected(NSIndexPath indexPath);
    void deleteWayRow(NSIndexPath indexPath);
    void labelPicked(int section, int row, int index);
    void birthdaySheetAnswered(int32_t index);
    void layoutViews();
    void reLayoutViews();
    static double getHeightOfTableView(UITableView& table);
    void autoScrollViewWithTextField(UITextField& field);
    void resetScrollView();
    void textFieldResignFirstResponder();
    std::vector<std::shared_ptr<UITextField>> observedFields() const;

    // Saving, deleting, the head image ---------------------------------------------------------
    bool canSaveIsOverInput();
    void fillWorkingCard();
    // A copy of the card whose ways are copies too: the form edits one of the opener's card, and
    // the background write gets one of the form's.
    static std::shared_ptr<HVModelContactCard> copyWithWays(const std::shared_ptr<HVModelContactCard>& card);
    void endEditing();
    int saveContacterCard();
    void saveContacterModel();
    void deleteConfirmed();
    void selfCardUpdateResponds(const Notification& notification);
    void selfCardHeaderUpdateResponds(const Notification& notification);
    void endOwnCardWait();
    // The stored own card's head picture, on the form and in the card it saves.
    void showStoredHead();
    void observeNotifications();

    std::shared_ptr<HVModelContact> contacterData_;
    bool isMySelfCard_ = false;
    std::shared_ptr<HVModelContactCard> mySelfCard_;
    bool canEditContact_ = false;
    std::string initContactWayMobile_;
    bool isUpdateContact_ = false;
    bool hasSaved_ = false;
    bool savePending_ = false;  // an own-card save waits for the service's answer
    TimerId saveAnswerTimer_{};

    std::shared_ptr<HVModelContactCard> card_;
    std::array<WayList, kSectionCount> textFieldDataArray_;
    std::array<std::vector<std::shared_ptr<UITableCellContacter>>, kSectionCount> contacterCellArray_;
    WayList defaultCommArray_;
    WayList otherCommArray_;  // ways of codes the form does not show: saved back unchanged
    Number sexTag_;
    std::optional<Date> birthdayTag_;
    bool birthdayCleared_ = false;
    int focusTextFieldSection_ = 0;
    int focusTextFieldRowIndex_ = 0;
    bool isBeginChanged_ = false;
    double baseContentHeight_ = 0;

    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<HVUIImageControl> contacterHeader_;
    std::shared_ptr<UIView> headBlock_;
    std::shared_ptr<UIView> defaultBlock_;
    std::shared_ptr<UIView> moreInfoBlock_;
    std::shared_ptr<UITableView> nameTable_;
    std::shared_ptr<UITableView> defaultTable_;
    std::shared_ptr<UITableView> waysTable_;
    std::shared_ptr<UITableView> moreInfoTable_;
    std::shared_ptr<UITableView> delTable_;
    std::shared_ptr<UITextField> nameField_, companyField_, positionField_, addressField_, remarkField_, schoolField_,
        gradeField_;
    std::shared_ptr<UILabel> sexLabel_;
    std::shared_ptr<UILabel> birthdayLabel_;
    std::shared_ptr<UIDatePicker> birthdayPicker_;
    std::shared_ptr<UIBarButtonItem> saveBarItem_;
    std::shared_ptr<HVWaitingView> waitingView_;
    OwnHeadImageChange headChange_;

    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_;
    std::shared_ptr<UITableViewDataSource> nameSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDataSource> defaultSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDataSource> waysSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDataSource> moreInfoSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDataSource> delSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> waysDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<UITableViewDelegate> moreInfoDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<UITableViewDelegate> delDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
