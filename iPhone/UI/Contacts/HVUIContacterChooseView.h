#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Contacts/ContactLetterSections.h"
#include "iPhone/UI/Contacts/ContactSearchPanel.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/Shared/ChooseContacterView.h"

namespace quenta {

class UIViewController;

using HVSection = LetterSection<std::shared_ptr<HVModelUniversalContacter>>;

// "个人通讯录", the chooser's source of personal contacts: one row per mobile number of a contact, in
// lettered sections with an index and a search bar (at most 30 characters); a tap chooses or
// unchooses the number. The contacts are read once, when the view is made; a contact handed in
// through addContacter (a new one) is shown chosen, until removeContacter takes it away. Main thread only; made with initWithFrame().
class HVUIContacterChooseView : public UITableView, public ChooseContacterView {
public:
    static constexpr const char* kTitle = "个人通讯录";
    static constexpr double kRowHeight = 56;
    static constexpr size_t kMaxSearchLength = 30;

    static std::shared_ptr<HVUIContacterChooseView> initWithFrame(Rect frame, const std::shared_ptr<UIViewController>& owner);
    explicit HVUIContacterChooseView(Rect frame);
    ~HVUIContacterChooseView() override;

    std::shared_ptr<UIView> contacterView() override { return shared_from_this(); }
    std::optional<std::string> nameOfSelectContacterView() const override { return kTitle; }
    std::vector<std::shared_ptr<HVModelUniversalContacter>> getSelectContacters() override;
    int32_t getSelectContacterCount() const override { return static_cast<int32_t>(selectedContacterSet_.size()); }
    void releaseSearchController() override;

    // Adds the contact's mobile numbers as chosen rows at their sorted places.
    void addContacter(const std::shared_ptr<HVModelContact>& contact);
    // Takes away the rows addContacter added for the contact, chosen or not (a store that refused it).
    void removeContacter(const std::shared_ptr<HVModelContact>& contact);
    // Chooses or unchooses the record (one that carries a mobile number).
    void toggle(const std::shared_ptr<HVModelUniversalContacter>& record);
    bool isChosen(const std::shared_ptr<HVModelUniversalContacter>& record) const {
        return selectedContacterSet_.count(record) > 0;
    }

    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacterListArray() const { return contacterListArray_; }
    const std::vector<HVSection>& sectionArray() const { return sectionArray_; }
    ContactSearchPanel& searchPanel() const { return *panel_; }
    const std::shared_ptr<HVUINoDataTipView>& noContactView() const { return noContactView_; }

private:
    void build(const std::shared_ptr<UIViewController>& owner);
    void initContactData();
    void rebuildSections();
    std::shared_ptr<HVModelUniversalContacter> recordAt(UITableView& table, NSIndexPath indexPath) const;
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, NSIndexPath indexPath);
    void slide(bool searching);
    void tellOwner() const;

    std::weak_ptr<UIViewController> owner_;
    std::vector<std::shared_ptr<HVModelUniversalContacter>> contacterListArray_;
    std::vector<HVSection> allSectionArray_;  // the 27 sections, empty ones included
    std::vector<HVSection> sectionArray_;
    std::set<std::shared_ptr<HVModelUniversalContacter>> selectedContacterSet_;
    std::vector<std::shared_ptr<HVModelUniversalContacter>> selectionOrder_;
    std::unique_ptr<ContactSearchPanel> panel_;
    std::shared_ptr<HVUINoDataTipView> noContactView_;
    std::shared_ptr<UITableViewDataSource> source_;
    std::shared_ptr<UITableViewDelegate> look_;
};

}  // namespace quenta
