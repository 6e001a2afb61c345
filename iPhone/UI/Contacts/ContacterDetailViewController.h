#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelContacterFilterWays.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

// One person's card: a header with the head picture, the name and the signature (with an invite
// button for a person who does not use the program), then the card's entries in sections. A mobile
// entry dials when tapped and, unless it is the user's own number, carries SMS and conversation
// buttons; an e-mail entry writes mail. A person who is not a stored contact gets a last section
// that saves the card to the phone book.
//
// Contact mode ("联系人详情", "编辑" opens the edit form) shows a stored contact and follows its
// changes; group-member mode shows the card the service gave for a group member ("名片详情" when it
// has no contact id) and ignores contact changes, which cannot concern it. Main thread only.
class ContacterDetailViewController : public UIViewController {
public:
    static constexpr const char* kTitle = "联系人详情";
    static constexpr const char* kCardTitle = "名片详情";
    static constexpr const char* kSaveTitle = "保存到手机通讯录";
    static constexpr const char* kNoWayToInvite = "没有联系方式,不能邀请!";
    static constexpr const char* kNoSignature = "暂无签名";
    static constexpr const char* kUnnamed = "未命名";
    // Where another person's mobile row has its SMS and conversation buttons.
    static constexpr double kSmsButtonX = 210;
    static constexpr double kChatButtonX = 255;

    ContacterDetailViewController();
    ~ContacterDetailViewController() override;

    const std::shared_ptr<HVModelContact>& contacterData() const { return contacterData_; }
    void setContacterData(std::shared_ptr<HVModelContact> contact) { contacterData_ = std::move(contact); }
    bool isGroupMembers() const { return isGroupMembers_; }
    void setIsGroupMembers(bool groupMembers) { isGroupMembers_ = groupMembers; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<UITableView>& detailTableView() const { return detailTableView_; }
    // The entries of the display sections, as the table shows them.
    const std::vector<HVModelContacterFilterWays::WayList>& sections() const { return sections_; }

    void contacterRefresh();
    void editContact();
    void saveContactToLocal();
    void Invite();
    void showSMSPicker(const std::string& number);
    void sendMsg(const std::string& number);
    void sendEmail(const std::string& address);
    void imageClick(HVUIImageControl& control);

private:
    bool hasSaveSection() const;
    void rebuildRows();
    std::shared_ptr<UITableViewCell> cellAt(NSIndexPath indexPath);
    double heightAt(NSIndexPath indexPath) const;
    std::shared_ptr<UIView> headerView();
    void rowTapped(NSIndexPath indexPath);
    std::shared_ptr<UIButton> rowButton(double x, const char* image, const std::string& number, int row);

    std::shared_ptr<HVModelContact> contacterData_;
    bool isGroupMembers_ = false;
    HVModelContacterFilterWays contacterFilter_;
    std::vector<HVModelContacterFilterWays::WayList> sections_;
    std::shared_ptr<UITableView> detailTableView_;
    std::shared_ptr<UITableViewDataSource> source_;
    std::shared_ptr<UITableViewDelegate> look_;
    std::shared_ptr<HVUIImageControlDelegate> headListener_;
};

}  // namespace quenta
