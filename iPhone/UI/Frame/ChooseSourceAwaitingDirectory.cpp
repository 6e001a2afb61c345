/*
 * Stands in for the organisation tree until the directory's store opens, then swaps the real tree
 * in. Before the swap the chooser's questions get the placeholder view and an empty selection;
 * afterwards they are forwarded to the tree. The opening notice drives the swap, which happens at
 * most once.
 */
#include "iPhone/UI/Frame/ChooseSourceAwaitingDirectory.h"

#include <algorithm>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "iPhone/UI/Chat/ChatLoadingStrip.h"
#include "iPhone/UI/Frame/FrameOrganizationSources.h"
#include "iPhone/UI/Shared/HVOrganizationSelection.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

std::shared_ptr<ChooseSourceAwaitingDirectory> ChooseSourceAwaitingDirectory::create(
    Rect frame, const std::shared_ptr<UIViewController>& owner) {
    std::shared_ptr<ChooseSourceAwaitingDirectory> source(new ChooseSourceAwaitingDirectory(frame, owner));
    const std::weak_ptr<ChooseSourceAwaitingDirectory> weak = source;
    // Registered here and not in the constructor, because the weak pointer needs the shared owner
    // to exist first.
    HVNotificationCenter::addObserver(
        source.get(), [weak](const Notification&) {
            if (const auto waiting = weak.lock()) waiting->storeOpened();
        },
        HVOrganizaionManager::kOpened);
    return source;
}

ChooseSourceAwaitingDirectory::ChooseSourceAwaitingDirectory(Rect frame, const std::shared_ptr<UIViewController>& owner)
    : placeholder_(std::make_shared<UIView>(frame)), owner_(owner) {
    placeholder_->addSubview(ChatLoadingStrip::make(0));
}

ChooseSourceAwaitingDirectory::~ChooseSourceAwaitingDirectory() { HVNotificationCenter::removeObserver(this); }

std::shared_ptr<UIView> ChooseSourceAwaitingDirectory::contacterView() {
    return tree_ ? tree_->contacterView() : placeholder_;
}

std::optional<std::string> ChooseSourceAwaitingDirectory::nameOfSelectContacterView() const {
    return HVOrganizationSelection::kSegmentTitle;
}

std::vector<std::shared_ptr<HVModelUniversalContacter>> ChooseSourceAwaitingDirectory::getSelectContacters() {
    return tree_ ? tree_->getSelectContacters() : std::vector<std::shared_ptr<HVModelUniversalContacter>>{};
}

int32_t ChooseSourceAwaitingDirectory::getSelectContacterCount() const { return tree_ ? tree_->getSelectContacterCount() : 0; }

void ChooseSourceAwaitingDirectory::releaseSearchController() {
    if (tree_) tree_->releaseSearchController();
}

void ChooseSourceAwaitingDirectory::storeOpened() {
    const auto owner = owner_.lock();
    // Leaves the placeholder in place if the tree exists already, the owner is gone or the store
    // is not open.
    if (tree_ || !owner || !HVOrganizaionManager::ifOpen()) return;
    HVNotificationCenter::removeObserver(this);
    tree_ = FrameOrganizationSources().makeChooseSource(placeholder_->frame(), owner);
    const auto tree = tree_->contacterView();
    tree->setAutoresizingMask(placeholder_->autoresizingMask());
    tree->setHidden(placeholder_->isHidden());
    if (const auto parent = placeholder_->superview()) {
        const auto& siblings = parent->subviews();
        const auto place = std::find(siblings.begin(), siblings.end(), placeholder_);
        // The tree enters at the placeholder's index before that is removed, which keeps the
        // stacking order: in [a, placeholder, b] it goes in at 1, the placeholder moves to 2 and
        // leaves.
        parent->insertSubviewAtIndex(tree, static_cast<size_t>(place - siblings.begin()));
        placeholder_->removeFromSuperview();
    }
}

}  // namespace quenta
