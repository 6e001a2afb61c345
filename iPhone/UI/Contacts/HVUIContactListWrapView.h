#pragma once

#include <memory>
#include <string>

#include "iPhone/UI/Contacts/ContactLetterFlash.h"
#include "iPhone/UI/Contacts/HVUIContactListView.h"

namespace quenta {

// The personal contact list as a view the department tab can host ("个人通讯录"): the list, the large
// letter that flashes in the middle while the user scrolls or uses the index, and, until the user
// closes it once (for good, "hadRemoveRefreshLocalContactsInfoView"), a hint bar under the list
// saying that a pull-down updates the list from the phone book. Main thread only; made with create().
class HVUIContactListWrapView : public UIView, public ContacterView, public HVUIContactListViewWrapper {
public:

    static std::shared_ptr<HVUIContactListWrapView> create(Rect frame, const std::shared_ptr<UIViewController>& owner);
    explicit HVUIContactListWrapView(Rect frame);
    ~HVUIContactListWrapView() override;

    const std::shared_ptr<HVUIContactListView>& listView() const { return listView_; }
    const std::shared_ptr<ContactLetterFlash>& labelImageView() const { return labelImageView_; }
    // The hint bar; null once closed.
    const std::shared_ptr<UIView>& infoView() const { return infoView_; }
    void setOffset(double offset) { offset_ = offset; }

    void flash(const std::string& text) override { labelImageView_->flash(text); }
    double getOffset() const override { return offset_; }
    void removeInfoView();

    std::string nameOfContacterView() const override { return listView_->nameOfContacterView(); }
    void onViewWillAppear() override { listView_->onViewWillAppear(); }
    void onControllerShow(bool show) override { listView_->onControllerShow(show); }

private:
    void build(const std::shared_ptr<UIViewController>& owner);

    std::shared_ptr<HVUIContactListView> listView_;
    std::shared_ptr<ContactLetterFlash> labelImageView_;
    std::shared_ptr<UIView> infoView_;
    double offset_ = 0;
};

}  // namespace quenta
