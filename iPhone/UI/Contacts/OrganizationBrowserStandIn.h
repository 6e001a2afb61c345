#pragma once

#include <memory>

#include "Core/Model/HVModelOrganizationStruct.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Contacts/ContacterView.h"

namespace quenta {

// Stand-in until the organisation browser is built: shows the node it stands at by name, follows
// the browser's contract with the tab root (titles through updateViewTitle, the owner's right item
// shown only at the home branch, back to the home branch when the tab is selected or the home
// branch has been downloaded). Like every stand-in it records what it is told: how often the tab
// was selected.
class OrganizationBrowserStandIn : public UIView, public ContacterView {
public:
    static constexpr const char* kOrganizationsTitle = "企业通讯录";

    static std::shared_ptr<OrganizationBrowserStandIn> initWithFrame(Rect frame, const Number& structId,
                                                                     const std::shared_ptr<UIViewController>& owner);

    std::string nameOfContacterView() const override;
    void onViewWillAppear() override;
    void onControllerShow(bool show) override;
    void homeBranchDownloaded();
    void setSearchModeOffset(double offset) { searchModeOffset_ = offset; }

    // The node shown; none at the list of organisations.
    const std::shared_ptr<HVModelOrganizationStruct>& node() const { return node_; }
    int controllerShows() const { return controllerShows_; }
    // Stands at another node (what a tap in the tree does).
    void showNode(std::shared_ptr<HVModelOrganizationStruct> node);

private:
    explicit OrganizationBrowserStandIn(Rect frame);
    void showHomeBranch();
    bool atHomeBranch() const;
    void retitle();

    std::weak_ptr<UIViewController> owner_;
    std::shared_ptr<UIBarButtonItem> ownerItem_;
    std::shared_ptr<HVModelOrganizationStruct> node_;
    std::shared_ptr<UILabel> label_;
    double searchModeOffset_ = 0;
    int controllerShows_ = 0;
};

}  // namespace quenta
