/*
 * Stands in for the contacts tree until the directory's store opens. The caller gets a holder view
 * with a loading strip and a function that shows the tree, and the kOpened notification later
 * makes the real tree inside that same holder. A show requested before then is remembered in
 * shownAsked_ and replayed once the tree exists.
 */
#include "iPhone/UI/Frame/ContactsTreeAwaitingDirectory.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Chat/ChatLoadingStrip.h"
#include "iPhone/UI/Frame/FrameOrganizationSources.h"

namespace quenta {

HVOrganizationSources::TreeView ContactsTreeAwaitingDirectory::create(Rect frame, double searchModeOffset,
                                                                      const std::shared_ptr<UIViewController>& owner) {
    std::shared_ptr<ContactsTreeAwaitingDirectory> waiting(new ContactsTreeAwaitingDirectory(frame, searchModeOffset, owner));
    const std::weak_ptr<ContactsTreeAwaitingDirectory> weak = waiting;
    // The observer holds a weak reference, so the notification centre does not keep this object
    // alive and the destructor can still unregister it.
    HVNotificationCenter::addObserver(
        waiting.get(), [weak](const Notification&) {
            if (const auto self = weak.lock()) self->storeOpened();
        },
        HVOrganizaionManager::kOpened);
    // The tab holds the holder's view and its show: they keep the tree's maker with them.
    return {waiting->holder_, [waiting] { waiting->showCurrent(); }};
}

ContactsTreeAwaitingDirectory::ContactsTreeAwaitingDirectory(Rect frame, double searchModeOffset,
                                                             const std::shared_ptr<UIViewController>& owner)
    : holder_(std::make_shared<UIView>(frame)), strip_(ChatLoadingStrip::make(0)), searchModeOffset_(searchModeOffset),
      owner_(owner) {
    holder_->addSubview(strip_);
}

ContactsTreeAwaitingDirectory::~ContactsTreeAwaitingDirectory() { HVNotificationCenter::removeObserver(this); }

void ContactsTreeAwaitingDirectory::showCurrent() {
    if (tree_.showCurrent) return tree_.showCurrent();
    shownAsked_ = true;
}

void ContactsTreeAwaitingDirectory::storeOpened() {
    const auto owner = owner_.lock();
    // A repeated notification makes no second tree, and when the owner is gone the strip simply
    // stays.
    if (tree_.view || !owner || !HVOrganizaionManager::ifOpen()) return;
    HVNotificationCenter::removeObserver(this);
    // Bounds, not the original frame: the tree is placed in the holder's own coordinates and at
    // its present size.
    const Rect bounds = holder_->bounds();
    // The store is open here, so this gives the real tree and not another waiting one.
    tree_ = FrameOrganizationSources().makeContactsTree(bounds, searchModeOffset_, owner);
    tree_.view->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    strip_->removeFromSuperview();
    holder_->addSubview(tree_.view);
    if (shownAsked_) tree_.showCurrent();
}

}  // namespace quenta
