#pragma once

#include <functional>
#include <memory>

#include "Platform/UIKit/UIActionSheetDelegate.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Contacts/ContactLetterFlash.h"
#include "iPhone/UI/Contacts/ContactRootActions.h"
#include "iPhone/UI/Contacts/HVUIContactListView.h"

namespace quenta {


// "通讯录" in one screen: the organisation tree ("企业通讯录") and the personal contacts ("个人通讯录")
// behind a segmented bar, the personal list ending in a row that counts the contacts, and a "+"
// that offers the registration of a new organisation. Searching slides the segmented bar away.
// Main thread only.
class HVUIContacterListViewController : public UIViewController, public HVUIContactListViewWrapper {
public:
    static constexpr const char* kTitle = "通讯录";

    ~HVUIContacterListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void segmentedChange();
    void gotoSheetAction();
    void orgRegister();
    // The form for a new personal contact.
    void createContact();
    // Asks the directory for the organisations' newest data.
    void autoRefresh();
    void removeInfoView();

    void flash(const std::string& text) override { labelImageView_->flash(text); }
    double getOffset() const override { return 0; }

    const std::shared_ptr<UISegmentedControl>& contactSegment() const { return contactSegment_; }
    const std::shared_ptr<UIView>& toolbar() const { return toolbar_; }
    const std::shared_ptr<UIView>& friView() const { return friView_; }
    const std::shared_ptr<HVUIContactListView>& friTableView() const { return friTableView_; }
    const std::shared_ptr<UIView>& orgContacterTableView() const { return orgContacterTableView_; }
    const std::shared_ptr<UIView>& infoView() const { return infoView_; }
    const std::shared_ptr<ContactLetterFlash>& labelImageView() const { return labelImageView_; }

private:
    void slide(bool searching);

    std::shared_ptr<UISegmentedControl> contactSegment_;
    std::shared_ptr<UIView> toolbar_;
    std::shared_ptr<UIView> friView_;
    std::shared_ptr<HVUIContactListView> friTableView_;
    std::shared_ptr<UIView> orgContacterTableView_;
    std::function<void()> showOrganisationTree_;
    std::shared_ptr<UIView> infoView_;
    std::shared_ptr<ContactLetterFlash> labelImageView_;
    std::shared_ptr<ContactRootActions::RegisterSheetListener> sheetListener_;
};

}  // namespace quenta
