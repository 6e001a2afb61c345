#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/NameValue.h"

namespace quenta {

class HVModelMessageGroupMember;
class HVModelOrganizationMember;
class HVQueryQunMessageCountByLoginNameRequest;
class HVUIImageControl;
class Notification;
class UIButton;
class UITableView;
class UITableViewCell;
struct HVQueryQunMessageCountByLoginNameDelegate;
struct HVUIImageControlDelegate;
struct UITableViewDataSource;
struct UITableViewDelegate;

// "群成员详情": one member of a group as the group shows them (head picture, name, in-group tag and
// self-introduction), the member's directory entry where the group lets the user see numbers
// (department, position, mobile, telephone, e-mail with call, SMS and mail), and how many messages
// the member wrote in the group, asked again each time the screen appears. From here the user
// opens those messages, starts a one-to-one conversation, keeps the member among the kept
// organisation members and, for the own entry or as a manager of the member's group, edits the
// in-group data. Refreshes itself when the member changes in the group. Main thread only.
class HVUIGroupMemberController : public UIViewController {
public:
    static constexpr const char* kTitle = "群成员详情";
    static constexpr const char* kCounting = "查询中...";
    static constexpr const char* kNoTag = "群内标识";
    static constexpr const char* kNoSign = "暂无自我介绍";
    static constexpr const char* kMessagesRow = "群内发言";
    static constexpr const char* kProductName = "Quenta";
    static constexpr const char* kCannotCall = "不能拨打电话！";

    HVUIGroupMemberController();
    ~HVUIGroupMemberController() override;

    // Set before the screen is shown.
    void setMember(std::shared_ptr<HVModelMessageGroupMember> member) { member_ = std::move(member); }
    void setOrgMember(std::shared_ptr<HVModelOrganizationMember> orgMember) { orgMember_ = std::move(orgMember); }
    void setDialogID(std::string dialogID) { dialogID_ = std::move(dialogID); }
    const std::shared_ptr<HVModelMessageGroupMember>& member() const { return member_; }
    const std::shared_ptr<HVModelOrganizationMember>& orgMember() const { return orgMember_; }
    const std::string& dialogID() const { return dialogID_; }
    const std::string& messageCount() const { return messageCount_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Rebuilds the directory rows and the sections from the member and the directory entry.
    void reInitSection();
    const std::vector<NameValue>& fields() const { return fields_; }
    int sectionCount() const { return sectionCount_; }
    bool isRegUser() const;

    // The actions of the screen's controls.
    void keepTapped(UIButton& toggle);
    void callNumber(const std::string& number);
    void sendSMS();
    void sendMail(const std::string& address);
    void sendMessage();
    void showMessages();
    void editMember();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& keepToggle() const { return keepToggle_; }

private:
    std::shared_ptr<HVUIGroupMemberController> self();
    bool numbersVisible() const;
    bool maySeeEdit() const;
    void memberChanged(const Notification& notification);
    std::shared_ptr<UIView> cardHeader();
    std::shared_ptr<UITableViewCell> cardCell();
    std::shared_ptr<UITableViewCell> directoryCell(int row);
    std::shared_ptr<UITableViewCell> countCell();
    std::shared_ptr<UIView> sendFooter();
    double cardHeight() const;
    void imageClick(HVUIImageControl& picture);

    std::shared_ptr<HVModelMessageGroupMember> member_;
    std::shared_ptr<HVModelOrganizationMember> orgMember_;
    std::string dialogID_;
    std::string messageCount_ = kCounting;
    std::vector<NameValue> fields_;
    int sectionCount_ = 2;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UITableViewDataSource> source_;
    std::shared_ptr<UITableViewDelegate> look_;
    std::shared_ptr<UIButton> keepToggle_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_;
    std::shared_ptr<HVQueryQunMessageCountByLoginNameRequest> request_;
    std::shared_ptr<HVQueryQunMessageCountByLoginNameDelegate> countDelegate_;
};

}  // namespace quenta
