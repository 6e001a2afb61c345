#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Business/Request/HVQueryCardRequest.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Platform/UIKit/MessageComposeViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/NameValue.h"

namespace quenta {

// The card of one organisation member: head picture, name, signature (asked of the service once),
// department, position, mobile, telephone and e-mail, with call, SMS, mail, chat, keep, forward by
// SMS and, for a member who does not use the system yet, invite; an editable card (opened from the
// administration) offers the member form. The opener makes sure the member has a mobile.
// Main thread only.
class HVUIOrgMemberDetailInfoController : public UIViewController {
public:
    static constexpr const char* kTitle = "Quenta名片";
    static constexpr const char* kNoSignature = "个性签名";
    static constexpr const char* kNoTextService = "设备没有短信功能";

    HVUIOrgMemberDetailInfoController();
    ~HVUIOrgMemberDetailInfoController() override;

    const std::shared_ptr<HVModelOrganizationMember>& member() const { return member_; }
    void setMember(const std::shared_ptr<HVModelOrganizationMember>& member) { member_ = member; }
    bool isEditable() const { return isEditable_; }
    void setIsEditable(bool editable) { isEditable_ = editable; }

    void viewDidLoad() override;

    // The rows of the second section, in order: 部门, 职务, 手机, 电话, 邮件.
    const std::vector<NameValue>& fields() const { return fields_; }
    // The forwarded card: the name, then each of position, branch path, mobile, telephone and
    // e-mail that is not empty, one a line.
    std::string transmitText() const;

    // Actions.
    void keep();
    void transmit();
    void Invite();
    void callMobile(const std::string& number);
    void sendSMS(const std::string& number);
    void sendEmail(const std::string& address);
    void sendMsg();
    void editMember();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& keepButton() const { return keepButton_; }
    const std::shared_ptr<HVUIImageControl>& headerImgBtn() const { return headerImgBtn_; }
    const std::shared_ptr<HVQueryCardRequest>& request() const { return request_; }

private:
    void buildFields();
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    std::shared_ptr<UITableViewCell> headCell();
    std::shared_ptr<UITableViewCell> fieldCell(const NameValue& field);
    std::shared_ptr<UIView> footerView();
    // The message composer when the device can send text, else the alert that it cannot.
    std::shared_ptr<MessageComposeViewController> textComposer();
    void imageClick(HVUIImageControl& control);

    std::shared_ptr<HVModelOrganizationMember> member_;
    bool isEditable_ = false;
    std::vector<NameValue> fields_;
    std::shared_ptr<HVQueryCardRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> keepButton_;
    std::shared_ptr<HVUIImageControl> headerImgBtn_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
