#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVModelMessageGroupMember;
class UIButton;
class UILabel;
struct HVUIImageControlDelegate;

// "未安装客户端成员": the members of a group who take part by SMS, given by the opener, and one text
// message inviting all of them to install the client. The invitation greets nobody by name, since
// the one text goes to every member. Main thread only.
class HVUINoClientUserListController : public UIViewController {
public:
    using Member = std::shared_ptr<HVModelMessageGroupMember>;
    static constexpr double kRowHeight = 55;
    static constexpr const char* kTitle = "未安装客户端成员";
    static constexpr const char* kNoRecipientText = "没有联系方式,不能邀请!";

    HVUINoClientUserListController();

    const std::vector<Member>& members() const { return members_; }
    void setMembers(std::vector<Member> members) { members_ = std::move(members); }

    void viewDidLoad() override;
    // The header's button: a text message to every member with a login name.
    void inviteLocal();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<UIButton>& inviteButton() const { return inviteButton_; }

private:
    std::shared_ptr<UIView> headerView();
    std::shared_ptr<UITableViewCell> createGroupMemberCellView(NSIndexPath path, UITableView& table);

    std::vector<Member> members_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UILabel> countLabel_;
    std::shared_ptr<UIButton> inviteButton_;
    std::shared_ptr<HVUIImageControlDelegate> headListener_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
