#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// "名片详情" of a person known only by a number and perhaps a name: saves the person to the phone
// book, or (a tap on the row) opens the edit form for a new contact with the number; a contact
// chosen elsewhere ("HVNOTIFY_CONTACT_SELECTED") gets the number added and opens in the edit form.
// Main thread only.
class StrangerDetailViewController : public UIViewController {
public:
    static constexpr const char* kTitle = "名片详情";
    static constexpr const char* kContactSelected = "HVNOTIFY_CONTACT_SELECTED";

    ~StrangerDetailViewController() override;

    const std::string& mobile() const { return mobile_; }
    void setMobile(std::string mobile) { mobile_ = std::move(mobile); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void viewDidLoad() override;

    const std::shared_ptr<UITableView>& table() const { return table_; }
    void saveContactToLocal();
    // Handler of kContactSelected: "result" holds the chosen people.
    void contactSelectedRespond(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& chosen);
    // A copy of the contact with a mobile way of the number appended to its local card's ways when
    // it has any, else to its active card's when that has any; unchanged otherwise.
    static std::shared_ptr<HVModelContact> contactWithNumber(const HVModelContact& contact, const std::string& mobile);

private:
    std::shared_ptr<UIView> headerView() const;
    void openEditor(std::shared_ptr<HVModelContact> contact);

    std::string mobile_;
    std::string name_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UITableViewDataSource> source_;
    std::shared_ptr<UITableViewDelegate> look_;
};

}  // namespace quenta
