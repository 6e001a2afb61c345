#pragma once

#include <memory>

#include "iPhone/UI/Shared/HVOrganizationSources.h"

namespace quenta {

class UIView;
class UIViewController;

// The contacts tab's organisation tree made while the directory's store is still opening: a view
// of the tree's frame showing the loading strip, in which the tree is made once the store is open
// (and shown as the directory's current view if the tab appeared meanwhile). Main thread only.
class ContactsTreeAwaitingDirectory final : public std::enable_shared_from_this<ContactsTreeAwaitingDirectory> {
public:
    static HVOrganizationSources::TreeView create(Rect frame, double searchModeOffset,
                                                  const std::shared_ptr<UIViewController>& owner);
    ~ContactsTreeAwaitingDirectory();
    ContactsTreeAwaitingDirectory(const ContactsTreeAwaitingDirectory&) = delete;
    ContactsTreeAwaitingDirectory& operator=(const ContactsTreeAwaitingDirectory&) = delete;

private:
    ContactsTreeAwaitingDirectory(Rect frame, double searchModeOffset, const std::shared_ptr<UIViewController>& owner);
    void storeOpened();
    void showCurrent();

    std::shared_ptr<UIView> holder_;
    std::shared_ptr<UIView> strip_;
    double searchModeOffset_;
    std::weak_ptr<UIViewController> owner_;
    HVOrganizationSources::TreeView tree_;  // none until the store is open
    bool shownAsked_ = false;
};

}  // namespace quenta
