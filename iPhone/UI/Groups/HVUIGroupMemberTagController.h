#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITextFieldDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class AutoHideKeyboardTableView;
class HVModelMessageGroupMember;
class HVModifyConverGroupMemberRequest;
class HVRequest;
class HVWaitingView;
class Notification;
class UIBarButtonItem;
class UITextField;
struct AutoHideKeyboardTableViewDelegate;
struct HVRequestDelegate;
struct UITableViewDataSource;

// "编辑群内显示资料": what a member shows inside a group. A member edits the own self-introduction;
// a manager of the member's group edits the in-group tag and sort number, and the own
// self-introduction too. "保存" sends the whole member record with the other fields unchanged and
// returns once the service has agreed. Main thread only.
class HVUIGroupMemberTagController : public UIViewController, public UITextFieldDelegate {
public:
    static constexpr const char* kTitle = "编辑群内显示资料";
    static constexpr const char* kSignRow = "自我介绍";
    static constexpr const char* kTitleRow = "标识";
    static constexpr const char* kSequenceRow = "排序";
    static constexpr const char* kTitleFooter = "可做为该成员在群内职位，职务或称谓";
    static constexpr const char* kSequenceFooter =
        "请使用四位数字，0001-9999\n有序号成员按序号从小到大排在列表前端\n序号为空或0的在列表后面自然排序";
    static constexpr size_t kSequenceMaxLength = 4;
    static constexpr double kRowHeight = 45;

    HVUIGroupMemberTagController();
    ~HVUIGroupMemberTagController() override;

    void setMember(std::shared_ptr<HVModelMessageGroupMember> member) { member_ = std::move(member); }
    const std::shared_ptr<HVModelMessageGroupMember>& member() const { return member_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void saveMemberTag();
    void closeKeyboard();

    // The row titles on screen, in order, and the field of each.
    std::vector<std::string> shownRows() const;
    std::shared_ptr<UITextField> fieldOfRow(const std::string& title) const;
    const std::shared_ptr<UIBarButtonItem>& saveItem() const { return saveItem_; }
    const std::shared_ptr<AutoHideKeyboardTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

    void textFieldDidBeginEditing(UITextField& field) override;
    bool shouldChangeCharactersInRange(UITextField& field, TextRange range, std::string_view replacement) override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    struct Row {
        std::string title;
        std::string footer;
        std::shared_ptr<UITextField> field;
    };
    std::shared_ptr<HVUIGroupMemberTagController> self();
    std::shared_ptr<UITextField> makeField(int tag, const std::string& title, const std::optional<std::string>& text);
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    void onSaved();
    void onSaveFailed(HVRequest& request);

    std::shared_ptr<HVModelMessageGroupMember> member_;
    // Every field in row order; only the first `shownCount_` are on screen.
    std::vector<Row> rows_;
    size_t shownCount_ = 0;
    std::shared_ptr<UITextField> nameField_, signField_, titleField_, sequenceField_, companyField_, positionField_,
        emailField_, telephoneField_, faxField_, addressField_;
    int focusIndex_ = 0;
    std::shared_ptr<AutoHideKeyboardTableView> tableView_;
    std::shared_ptr<UITableViewDataSource> source_;
    std::shared_ptr<AutoHideKeyboardTableViewDelegate> look_;
    std::shared_ptr<UIBarButtonItem> saveItem_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVModifyConverGroupMemberRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
};

}  // namespace quenta
