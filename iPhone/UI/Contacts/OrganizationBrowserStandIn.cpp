/*
 * Keeps one organisation node, a label with its name, and the owner's title and right bar button
 * in step. A change of node goes through showNode, which stores it, writes the label, swaps the
 * bar button and has the owner update its title. The owner is held weakly, so once it is gone a
 * change of node only touches the label.
 */
#include "iPhone/UI/Contacts/OrganizationBrowserStandIn.h"

#include "Core/Business/HVOrganizationBuzManager.h"

namespace quenta {

OrganizationBrowserStandIn::OrganizationBrowserStandIn(Rect frame) : UIView(frame) {}

std::shared_ptr<OrganizationBrowserStandIn> OrganizationBrowserStandIn::initWithFrame(
    Rect frame, const Number& structId, const std::shared_ptr<UIViewController>& owner) {
    auto view = std::shared_ptr<OrganizationBrowserStandIn>(new OrganizationBrowserStandIn(frame));
    view->owner_ = owner;
    // Taken before showNode runs below, because showNode clears the owner's item away from the
    // home branch and the original could no longer be read.
    view->ownerItem_ = owner->navigationItem().rightBarButtonItem();
    view->label_ = std::make_shared<UILabel>(Rect{0, 0, frame.size.width, 44});
    view->label_->setAutoresizingMask(UIView::flexibleWidth);
    view->addSubview(view->label_);
    const auto home = HVOrganizationBuzManager::getHomeBranch();
    view->showNode(home && structId && home->structID == structId ? home : nullptr);
    return view;
}

std::string OrganizationBrowserStandIn::nameOfContacterView() const {
    return node_ ? node_->name.value_or("") : kOrganizationsTitle;
}

bool OrganizationBrowserStandIn::atHomeBranch() const {
    // The home branch is asked for anew and compared by structID, so another object for the same
    // branch still counts; with no home branch known the answer is false.
    const auto home = HVOrganizationBuzManager::getHomeBranch();
    return node_ && home && home->structID == node_->structID;
}

void OrganizationBrowserStandIn::showNode(std::shared_ptr<HVModelOrganizationStruct> node) {
    node_ = std::move(node);
    label_->setText(nameOfContacterView());
    if (const auto owner = owner_.lock()) owner->navigationItem().setRightBarButtonItem(atHomeBranch() ? ownerItem_ : nullptr);
    retitle();
}

void OrganizationBrowserStandIn::showHomeBranch() {
    if (const auto home = HVOrganizationBuzManager::getHomeBranch()) showNode(home);
}

void OrganizationBrowserStandIn::onViewWillAppear() { retitle(); }

void OrganizationBrowserStandIn::onControllerShow(bool show) {
    if (!show) return;
    ++controllerShows_;
    showHomeBranch();
}

void OrganizationBrowserStandIn::homeBranchDownloaded() { showHomeBranch(); }

void OrganizationBrowserStandIn::retitle() {
    if (const auto owner = std::dynamic_pointer_cast<HVUIContactListController>(owner_.lock()))
        owner->updateViewTitle(*this);
}

}  // namespace quenta
